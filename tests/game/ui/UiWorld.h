/*
 * Carries the UI tests from a clean start to taps on built screens. SetUp empties the saved
 * settings and static state, makes the world and points the publisher at the fake analytics and
 * the built-in ads; BuildScene then adds the level manager and the wanted screens, and the tap and
 * step helpers move the frames on. The component pointers are borrowed from the world and set as
 * their screen is built. A test may call TearDown and SetUp again to begin anew within one body.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/screens/ScreenAnimator.h"
#include "content/screens/ScreenBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/LevelProgressPanel.h"
#include "game/ui/SwipeTutorial.h"
#include "game/ui/TutorialMenu.h"
#include "game/ui/VIPCustomerMenu.h"
#include "game/ui/WinMenu.h"
#include "tests/game/level/TestPatients.h"
#include "tests/support/FakeAnalytics.h"
#include "tests/support/TempFolder.h"

// A headless level scene with the game's own in-level screens, built and bound as the scene
// builder does, over small test levels played by one tap per stage (TestTapOperation). The
// built-in ads are ready at once; frames last 1/8 s. Taps go through the event system at the
// centre of the element on screen.
class UiWorld : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.125f;
  static constexpr float REWARDED_SECONDS = 2.0f;

  // Runs again on the same object when a test restarts itself, so counters, recorded events and
  // groups are reset here and not left to their initialisers. The data folder stays the same too,
  // which is why the saved settings are deleted.
  void SetUp() override {
    metaGameLoads = 0;
    levelCompletions = 0;
    analytics.events.clear();
    analytics.groups.clear();
    engine::SettingsStore::Open(dataDir.String());
    engine::SettingsStore::Instance().DeleteAll();
    Orvanta::MoneyController::ResetCache();
    AdManager::Reset();
    engine::Publisher::SetAnalytics(&analytics);
    RegisterTestOperations();
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    world = std::make_unique<engine::World>();
    world->fixedDelta = FRAME;
    RegisterTestPatients(*world);
    ads = &world->Service<engine::OfflineAds>();
    ads->settings.readyDelaySeconds = 0.0f;
    ads->settings.fill = 1.0f;
    ads->settings.rewardedSeconds = REWARDED_SECONDS;
    // The scene goes on running behind an ad, so a test can step it while an interstitial is up.
    ads->settings.pauseGame = false;
    engine::Publisher::SetAds(ads);
    // Both listeners hold this and the events are static: TearDown has to clear them, or a later
    // Raise would call into a dead fixture, or count twice after a restart.
    Orvanta::LevelManager::OnMetaGameLoaded.Add([this] { ++metaGameLoads; });
    Orvanta::LevelManager::OnLevelCompleteEvent.Add(
        [this](int, const std::vector<Orvanta::LevelCompleteReward>&) { ++levelCompletions; });
  }

  // The ads service lives in the world, so the publisher's pointer has to be cleared along with
  // it. The fixture's own raw pointers are not cleared: after a restart, use one only when its
  // screen has been built again.
  void TearDown() override {
    world.reset();
    engine::Publisher::SetAds(nullptr);
    engine::Publisher::SetAnalytics(nullptr);
    engine::Log::StopCapture();
    engine::Resources::SetRoot("");
    AdManager::Reset();
    Orvanta::MoneyController::ResetCache();
    Orvanta::Fruit::ClearOperationTable();
    Orvanta::LevelManager::ClearStaticEvents();
  }

  static std::shared_ptr<Orvanta::Level> MakeLevel(std::string name, std::vector<Orvanta::EOperationType> stages,
                                                   bool isVIP = false) {
    auto level = std::make_shared<Orvanta::Level>();
    level->name = std::move(name);
    level->fruitName = "TestBerry";
    level->stages = std::move(stages);
    level->isVIP = isVIP;
    level->completeRewards = {{Orvanta::EItem::Scalpel, 50.0f}};
    return level;
  }

  // The screens to build (each costs its art): the in-game menu, the win menu, the hints.
  static constexpr int INGAME = 1;
  // These are bits to be combined with |, so a further screen would take 8.
  static constexpr int WIN = 2;
  static constexpr int TUTORIAL = 4;

  // The level manager over `levels`, starting at `savedLevel`, then the screens as the scene
  // builder makes them.
  void BuildScene(std::vector<std::shared_ptr<Orvanta::Level>> levels, int savedLevel = 0,
                  int screens = INGAME | WIN | TUTORIAL) {
    // The saved level is stored before the manager exists, and the manager is added while the root
    // is the test data; the root then moves to the game's own assets, from which the screens are
    // built.
    engine::SettingsStore::Instance().SetInt("LastPlayedLevel", savedLevel);
    engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/tests/data");
    engine::SceneObject& object = world->CreateObject("LevelManager");
    manager = &object.AddComponent<Orvanta::LevelManager>();
    manager->levels = std::move(levels);
    engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");

    if (screens & INGAME) BuildIngameScreen();
    if (screens & WIN) BuildWinScreen();
    if (screens & TUTORIAL) BuildTutorialScreen();
    Step();
  }

  void BuildIngameScreen() {
    using content::ScreenBuilder;
    using namespace Orvanta::UI;
    ingameScreen = &ScreenBuilder::Build(*world, "ingame_menu");
    ingameMenu = &ingameScreen->AddComponent<IngameMenu>();
    ingameMenu->Bind(*ingameScreen);
    panel = &ScreenBuilder::Find(*ingameScreen, "levelIndicator")->AddComponent<LevelProgressPanel>();
    panel->Bind(*ingameScreen);
    bar = &ScreenBuilder::Find(*ingameScreen, "levelIndicator/levelProgressBar")->AddComponent<LevelProgressBar>();
    bar->Bind(*ingameScreen);
    ScreenBuilder::Find(*ingameScreen, "vipMenu")->AddComponent<VIPCustomerMenu>().Bind(*ingameScreen);
  }

  void BuildWinScreen() {
    using content::ScreenBuilder;
    using namespace Orvanta::UI;
    winScreen = &ScreenBuilder::Build(*world, "win_menu");
    winMenu = &ScreenBuilder::Find(*winScreen, "WinMenu")->AddComponent<WinMenu>();
    winMenu->Bind(*winScreen);
  }

  void BuildTutorialScreen() {
    using content::ScreenBuilder;
    using namespace Orvanta::UI;
    tutorialScreen = &ScreenBuilder::Build(*world, "tutorial");
    tutorial = &tutorialScreen->AddComponent<TutorialMenu>();
    tutorial->Bind(*tutorialScreen);
    swipe = &ScreenBuilder::Find(*tutorialScreen, "SwipeTutorial")->AddComponent<SwipeTutorial>();
    swipe->Bind(*tutorialScreen);
  }

  void Step(int frames = 1) { world->Run(frames); }
  // Rounds to the nearest whole frame: 1.0 s gives 8, and 0.2 s gives 1.6 and so 2. It divides by
  // FRAME, so once a test changes fixedDelta it no longer counts real seconds.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }

  // Throws with the path in the message, so a wrong path fails the test by name instead of ending
  // in a null dereference.
  static engine::SceneObject& At(const engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* object = content::ScreenBuilder::Find(root, path);
    if (!object) throw std::runtime_error("nothing at " + std::string(path));
    return *object;
  }
  bool Shown(const engine::SceneObject& root, std::string_view path) const {
    return At(root, path).ActiveInHierarchy();
  }

  // Corners 0 and 2 are opposite, so half their sum is the middle: (100, 200) and (300, 260) give
  // (200, 230). The element must have a RectTransform.
  static engine::Vec2 CentreOf(const engine::SceneObject& object) {
    const auto corners = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }

  // A finger on the element's centre, down in one frame and up in the next, once the element has
  // finished popping in.
  void Tap(const engine::SceneObject& element) {
    WaitUntilSettled(element);
    TapAt(CentreOf(element));
  }
  // Waits at most 40 frames, 5 s at FRAME, so an animation that never ends cannot hang the test;
  // the tap then goes ahead anyway. The frames spent here also move the game's timers, which
  // matters to tests that count time.
  void WaitUntilSettled(const engine::SceneObject& element) {
    for (int i = 0; i < 40 && IsAppearing(element); ++i) Step();
  }
  // Looks at the ancestors too, since an element inside a panel that is still popping in has not
  // settled either.
  static bool IsAppearing(const engine::SceneObject& element) {
    for (const engine::SceneObject* o = &element; o; o = o->Parent())
      if (const auto* animator = o->GetComponent<content::ScreenAnimator>(); animator && animator->IsAppearing())
        return true;
    return false;
  }
  void Tap(const engine::SceneObject& root, std::string_view path) { Tap(At(root, path)); }
  // Spends two frames, 0.25 s at FRAME, and returns right after the frame of the release, before a
  // further one runs.
  void TapAt(engine::Vec2 point) {
    world->input.PushMouseDown(point);
    Step();
    world->input.PushMouseUp(point);
    Step();
  }
  // A tap away from every button: plays one test stage.
  void PlayStage() { TapAt(engine::Vec2(540.0f, 1100.0f)); }
  // The ad's close (or skip) button.
  void CloseAd() { Tap(ads->Overlay()->CloseButton()->gameObject); }

  std::string LevelNumberText() const { return ingameMenu->levelNumberText->text; }
  int Coins() const { return Orvanta::MoneyController::GetCoins(); }

  const support::TempFolder dataDir{"ui"};
  support::FakeAnalytics analytics;
  std::unique_ptr<engine::World> world;
  engine::OfflineAds* ads = nullptr;
  Orvanta::LevelManager* manager = nullptr;
  engine::SceneObject* ingameScreen = nullptr;
  engine::SceneObject* winScreen = nullptr;
  engine::SceneObject* tutorialScreen = nullptr;
  IngameMenu* ingameMenu = nullptr;
  Orvanta::UI::LevelProgressPanel* panel = nullptr;
  Orvanta::UI::LevelProgressBar* bar = nullptr;
  Orvanta::UI::WinMenu* winMenu = nullptr;
  Orvanta::UI::TutorialMenu* tutorial = nullptr;
  Orvanta::UI::SwipeTutorial* swipe = nullptr;
  int metaGameLoads = 0;
  int levelCompletions = 0;
};

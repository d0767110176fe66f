#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/autoplay/Autoplay.h"
#include "content/game/GameScene.h"
#include "engine/app/Application.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/OfflineAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/input/TouchSimulator.h"
#include "game/level/CameraHandler.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"
#include "game/operations/cutting/Slice.h"
#include "game/tools/ToolManager.h"

namespace {

namespace fs = std::filesystem;
using Orvanta::LevelManager;

// The game's scene as the program builds it, level group A, with the bot playing it in-process,
// one frame at a time. Needs the scene builder to put in the screens, the scalpel and slicing.
class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = fs::temp_directory_path() / ("orchard-bot-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    engine::SettingsStore::Open(dataDir.string());
    engine::Resources::SetRoot(std::string(ORCHARD_BINARY_DIR) + "/assets");
    Orvanta::MoneyController::ResetCache();
    AdManager::Reset();
    analytics = std::make_unique<engine::OfflineAnalytics>(dataDir.string(), engine::SettingsStore::Instance());
    analytics->LoadConfiguration();
    analytics->OverrideAbGroup("level_ab_test", "0");
    engine::Publisher::SetAnalytics(analytics.get());
    world = std::make_unique<engine::World>();
    world->input.screenWidth = 540;
    world->input.screenHeight = 960;
    engine::OfflineAds& ads = world->Service<engine::OfflineAds>();
    ads.settings.readyDelaySeconds = 0.0f;
    engine::Publisher::SetAds(&ads);
    world->sceneBuilder = [](engine::World& w) { content::GameScene::Build(w); };
    world->ReloadScene();
  }

  void TearDown() override {
    bot.reset();
    world.reset();
    engine::Publisher::SetAds(nullptr);
    engine::Publisher::SetAnalytics(nullptr);
    analytics.reset();
    engine::Resources::SetRoot("");
    AdManager::Reset();
    Orvanta::MoneyController::ResetCache();
    fs::remove_all(dataDir);
  }

  void StartBot(app::AutoplaySettings settings) { bot = std::make_unique<app::Autoplay>(*world, settings, out, err); }

  // A fresh install and a fresh scene, for the next case of a table.
  void Restart() {
    TearDown();
    out.str("");
    err.str("");
    SetUp();
  }

  // Frames until the bot is done, `until` holds, or the clock passes `seconds`.
  void Play(
      float seconds, const std::function<bool()>& until = [] { return false; }) {
    while (!bot->IsFinished() && !until() && world->time.unscaledTime < seconds) {
      bot->BeforeFrame();
      world->Step();
    }
  }

  fs::path dataDir;
  std::unique_ptr<engine::OfflineAnalytics> analytics;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<app::Autoplay> bot;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(AutoplayTest, AStageNotFinishedInTimeFailsWithWhatTheBotSaw) {
  app::AutoplaySettings settings;
  settings.levels = 1;
  settings.stageTimeLimit = 6.0f;
  StartBot(settings);
  auto patient = [] { return LevelManager::instance ? LevelManager::instance->GetCurrentFruit() : nullptr; };
  Play(10.0f, [&] { return patient() != nullptr; });
  ASSERT_TRUE(patient());
  // Before the start: a cut that opens a thousand times slower than the finger moves cannot be made in time.
  Orvanta::Slice* slice = patient()->gameObject.GetComponent<Orvanta::Slice>();
  ASSERT_TRUE(slice);
  for (Orvanta::Slice::Sliceable& cut : slice->sliceables) cut.speedFactor = 0.001f;
  Play(60.0f);
  ASSERT_TRUE(bot->HasFailed()) << out.str();
  EXPECT_NE(
      bot->Failure().find(
          "autoplay: level 1 Tomato, stage 1 of 1 (Slice): not finished after 6 s of game time; last saw: cut 1 of 1"),
      std::string::npos)
      << bot->Failure();
  EXPECT_EQ(err.str(), bot->Failure() + "\n");
  EXPECT_TRUE(bot->Levels().empty());
}

// What the game saw of the bot's finger while it played.
struct SeenInput {
  int presses = 0;       // frames the primary pointer went down
  int touchPresses = 0;  // of those, the ones made by a finger on the screen
  int touchesBegun = 0;  // touches the scene's touch dispatcher reported begun
  int touchesEnded = 0;
  std::set<std::string> dippedViews;  // table views that went below their resting place while live
};

TEST_F(AutoplayTest, FinishesTheFirstLevelWithTheMouseOrTouchesThroughTheScenesInput) {
  struct Case {
    const char* name;
    app::EAutoplayMode mode;
    bool touches;
  };
  const Case cases[] = {
      {"mouse", app::EAutoplayMode::Plain, false},
      {"touch", app::EAutoplayMode::Touch, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) Restart();
    app::AutoplaySettings settings;
    settings.mode = c.mode;
    settings.levels = 1;
    StartBot(settings);
    engine::SceneObject* input = world->Find("InputController");
    engine::SceneObject* gameCamera = world->Find("GameCamera");
    ASSERT_TRUE(input && gameCamera);
    auto* dispatcher = input->GetComponent<TouchSystem::TouchSimulator>();
    const auto* brain = gameCamera->GetComponent<engine::CameraBrain>();
    ASSERT_TRUE(dispatcher && brain);
    SeenInput seen;
    dispatcher->OnTouchBeginEvent.Add([&seen](engine::Touch) { ++seen.touchesBegun; });
    dispatcher->OnTouchEndedEvent.Add([&seen](engine::Touch) { ++seen.touchesEnded; });
    Play(60.0f, [&] {
      const engine::Input& frame = world->input;
      if (frame.GetPointerDown()) {
        ++seen.presses;
        if (frame.TouchCount() == 1) ++seen.touchPresses;
      }
      const engine::VirtualCamera* live = brain->ActiveVirtualCamera();
      const Orvanta::CameraHandler* dip = live ? live->gameObject.GetComponent<Orvanta::CameraHandler>() : nullptr;
      if (dip && live->transform.Position().y < dip->StartPosition().y - 1e-3f)
        seen.dippedViews.insert(live->gameObject.name);
      return false;
    });

    ASSERT_FALSE(bot->HasFailed()) << bot->Failure();
    ASSERT_EQ(bot->Levels().size(), 1u) << out.str();
    EXPECT_EQ(bot->Levels()[0].fruit, "Tomato");
    EXPECT_GT(seen.presses, 2) << "the start button, the cut, the win menu";
    EXPECT_EQ(seen.touchPresses, c.touches ? seen.presses : 0);
    EXPECT_EQ(seen.touchesBegun, seen.presses);
    EXPECT_EQ(seen.touchesEnded, seen.presses);
    EXPECT_EQ(seen.dippedViews, (std::set<std::string>{"MainVirtualCamera", "SliceCamera"}))
        << "the main view under the start button, the stage's own view under the scalpel";
    EXPECT_FALSE(world->input.multiTouchEnabled) << "the game is played with one finger";
  }
}

size_t CountObjects(const std::vector<std::unique_ptr<engine::SceneObject>>& objects) {
  size_t count = objects.size();
  for (const auto& object : objects) count += CountObjects(object->Children());
  return count;
}

// Every patient takes what it started with it: the same level played again and again finds the
// same tweens, routines and objects at the start of its stage.
TEST_F(AutoplayTest, ReplayingALevelLeavesNothingRunningBehind) {
  ASSERT_TRUE(LevelManager::instance);
  LevelManager::instance->levels.resize(1);  // Tomato, with its guide line, every time
  app::AutoplaySettings settings;
  settings.levels = 4;
  StartBot(settings);
  std::vector<std::string> census;
  const engine::EventToken token = LevelManager::OnOperationStart.Add([&](Orvanta::EOperationType) {
    census.push_back("tweens " + std::to_string(world->Service<engine::TweenManager>().ActiveCount()) + ", routines " +
                     std::to_string(world->Routines().Count()) + ", objects " +
                     std::to_string(CountObjects(world->Roots())));
  });
  Play(240.0f);
  LevelManager::OnOperationStart.Remove(token);

  ASSERT_FALSE(bot->HasFailed()) << bot->Failure();
  ASSERT_EQ(census.size(), 4u) << out.str();
  for (size_t level = 2; level < census.size(); ++level) EXPECT_EQ(census[level], census[1]) << "level " << level + 1;
}

TEST_F(AutoplayTest, InTheHospitalModeTheBotBuysWhatItsCoinsCoverThroughTheButtonsThenPlays) {
  engine::SettingsStore::Instance().SetInt("LastPlayedLevel", 1);
  engine::SettingsStore::Instance().SetInt("money", 150);
  Orvanta::MoneyController::ResetCache();
  world->ReloadScene();
  app::AutoplaySettings settings;
  settings.mode = app::EAutoplayMode::Hospital;
  settings.levels = 1;
  StartBot(settings);
  Play(60.0f, [] { return LevelManager::instance && LevelManager::instance->GetCurrentLevel() != nullptr; });

  ASSERT_FALSE(bot->HasFailed()) << bot->Failure();
  ASSERT_NE(LevelManager::instance->GetCurrentLevel(), nullptr) << "play was pressed once nothing more was affordable";
  EXPECT_EQ(engine::SettingsStore::Instance().GetString("hospital_data", ""),
            R"({"upgrade_1":1,"upgrade_2":1,"upgrade_3":0})")
      << "the station for 100 and the decor for 50; the furniture's 100 was out of reach";
  EXPECT_EQ(Orvanta::MoneyController::GetCoins(), 0);
  bot->PrintSummary();
  EXPECT_NE(out.str().find("upgrades bought 2, tools unlocked 0"), std::string::npos) << out.str();
}

// The pause panel's ways out, with the real stage, tools and screens: after HOSPITAL the level is
// played again from its start, and a window minimised under the bot comes back to a pause that
// the bot resumes.
class AutoplayPauseTest : public AutoplayTest {
 protected:
  const Orvanta::Operation* Stage() const {
    const Orvanta::Fruit* patient = LevelManager::instance ? LevelManager::instance->GetCurrentFruit() : nullptr;
    return patient ? patient->GetCurrentOperation() : nullptr;
  }
  bool StageUnderway() const { return Stage() && Stage()->IsInitialized(); }
  engine::SceneObject& Shown(const std::string& name) const {
    engine::SceneObject* found = world->Find(name);
    if (!found) throw std::runtime_error(name + " is not shown");
    return *found;
  }
  // A tap of the test's own finger at a button's middle, once its panel has popped in.
  void TapWithoutTheBot(const std::string& name) {
    world->Run(40);
    const auto corners = Shown(name).GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vec2 middle = (corners[0] + corners[2]) * 0.5f;
    world->input.PushMouseDown(middle);
    world->Step();
    world->input.PushMouseUp(middle);
    world->Step();
  }
};

TEST_F(AutoplayPauseTest, LeftForTheHospitalMidStageTheLevelIsPlayedAgainFromItsStart) {
  app::AutoplaySettings settings;
  settings.levels = 1;
  StartBot(settings);
  Play(30.0f, [&] { return StageUnderway(); });
  ASSERT_TRUE(StageUnderway());
  const Orvanta::ToolManager& tools = *Orvanta::ToolManager::instance;
  world->input.PushKeyDown(engine::EKey::Escape);
  world->Step();
  Shown("PausePanel");
  TapWithoutTheBot("hospitalButton");
  world->Step();
  EXPECT_EQ(world->Find("PausePanel"), nullptr);
  EXPECT_NE(world->Find("_loadLevelButton"), nullptr) << "the hospital, with its play button";
  EXPECT_EQ(LevelManager::instance->GetCurrentFruit(), nullptr);
  const engine::SceneObject* scalpel = tools.GetTool(Orvanta::EItem::Scalpel);
  ASSERT_NE(scalpel, nullptr);
  EXPECT_EQ(scalpel->transform.Position(), tools.GetSpawnPoint(Orvanta::EItem::Scalpel)->Position())
      << "the stage's tool is back on the tray";
  EXPECT_EQ(LevelManager::instance->GetLevelId(), 0) << "the level is still to play";

  Play(120.0f);
  ASSERT_FALSE(bot->HasFailed()) << bot->Failure();
  ASSERT_EQ(bot->Levels().size(), 1u) << out.str();
  EXPECT_EQ(bot->Levels()[0].fruit, "Tomato");
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("LastPlayedLevel", -1), 1);
}

TEST_F(AutoplayPauseTest, AWindowMinimisedUnderTheBotComesBackPausedAndTheBotGoesOn) {
  app::AutoplaySettings settings;
  settings.levels = 1;
  StartBot(settings);
  Play(30.0f, [&] { return StageUnderway(); });
  Play(world->time.unscaledTime + 1.5f);  // the bot in the middle of its cut
  engine::Application& application = world->Service<engine::Application>();
  application.SetInBackground(true);
  application.SetInBackground(false);
  world->Step();
  EXPECT_NE(world->Find("PausePanel"), nullptr);
  Play(120.0f);
  ASSERT_FALSE(bot->HasFailed()) << bot->Failure();
  EXPECT_EQ(bot->Levels().size(), 1u) << out.str();
  EXPECT_EQ(world->Find("PausePanel"), nullptr);
}

}  // namespace

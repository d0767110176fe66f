/*
 * Builds a small world in which the level flow can be driven frame by frame and observed as lines
 * of text. SetUp points the engine's global services at test data and a temporary store, then
 * creates the world; BuildManager adds the manager, and Record subscribes to the static events.
 * Those handlers and the fake analytics share one journal, so a test can check the order across
 * both. TearDown undoes the global state, which would otherwise outlive the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "tests/game/level/TestPatients.h"
#include "tests/support/FakeAnalytics.h"
#include "tests/support/TempFolder.h"

// A headless scene with a level manager over the test levels (tests/data/levels), the test
// patients, fake analytics and a settings store of its own. Each frame lasts 1/8 s, so that
// half a second and a second are whole numbers of frames.
class LevelWorld : public ::testing::Test {
 protected:
  // An eighth is exact in binary, so adding frames gives no rounding error: 4 frames make 0.5 s
  // and 8 make 1 s.
  static constexpr float FRAME = 0.125f;

  void SetUp() override {
    engine::SettingsStore::Open(dataDir.String());
    // The store has to be open before it is emptied; no saved level may leak in from an earlier
    // test.
    engine::SettingsStore::Instance().DeleteAll();
    engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/tests/data");
    engine::Publisher::SetAnalytics(&analytics);
    RegisterTestOperations();
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    NewWorld();
  }

  void TearDown() override {
    // The world goes first, while the analytics, the resource root and the operation table its
    // objects may use are still in place.
    world.reset();
    engine::Log::StopCapture();
    // The publisher holds a plain pointer to a member of this fixture, so it must be dropped
    // before the fixture is destroyed.
    engine::Publisher::SetAnalytics(nullptr);
    engine::Resources::SetRoot("");
    Orvanta::Fruit::ClearOperationTable();
    // The events are static, but the handlers added by Record refer to this fixture's journal.
    // Left in place they would write to a destroyed vector in the next test.
    Orvanta::LevelManager::ClearStaticEvents();
  }

  // Can be called again within a test to start over with an empty scene. The old world is
  // destroyed before the new one is constructed, so two never exist at once. The scene pointers
  // below then dangle until BuildManager runs again, and this method itself leaves the settings
  // store and the static handlers alone.
  void NewWorld() {
    world.reset();
    world = std::make_unique<engine::World>();
    world->fixedDelta = FRAME;
    RegisterTestPatients(*world);
  }

  // The scene objects the manager works with, then the manager itself (which loads the level list).
  Orvanta::LevelManager& BuildManager() {
    engine::World& w = *world;
    engine::SceneObject& object = w.CreateObject("LevelManager");
    // The references are filled in only after AddComponent has returned, so code that runs inside
    // that call does not see them yet. They are set before the caller can step a frame.
    Orvanta::LevelManager& created = object.AddComponent<Orvanta::LevelManager>();
    spawnPoint = &w.CreateObject("SpawnPoint");
    spawnPoint->transform.SetPosition(engine::Vec3(1.0f, 0.0f, 2.0f));
    created.spawnPoint = spawnPoint->transform;
    stars = &w.CreateObject("Stars");
    hearts = &w.CreateObject("Hearts");
    jump = &w.CreateObject("FruitJump");
    created.levelEndStarParticle = *stars;
    created.levelEndHeartParticle = *hearts;
    created.fruitJumphandler = *jump;
    return created;
  }

  // Writes every game event and every request of the level flow into the journal, beside the
  // analytics calls.
  void Record() {
    using namespace Orvanta;
    // The handlers capture this reference, which names the member and stays valid after Record
    // returns. Calling Record twice would write each event twice.
    std::vector<std::string>& j = journal;
    LevelManager::OnMetaGameLoaded.Add([&j] { j.push_back("meta_game_loaded"); });
    // Level3 loaded as number 3 for a VIP gives "loaded Level3 3 vip".
    LevelManager::OnLevelLoadedEvent.Add([&j](const Level& level, int number, bool isVIP) {
      j.push_back("loaded " + level.name + " " + std::to_string(number) + (isVIP ? " vip" : ""));
    });
    LevelManager::OnLevelStartEvent.Add([&j] { j.push_back("level_start"); });
    // The percent is cut to a whole number: level 3 with Coton at 100.0 gives "complete 3
    // Coton:100", and 99.5 would read 99.
    LevelManager::OnLevelCompleteEvent.Add([&j](int number, const std::vector<LevelCompleteReward>& rewards) {
      std::string line = "complete " + std::to_string(number);
      for (const LevelCompleteReward& r : rewards)
        line += " " + ToString(r.levelEndItem) + ":" + std::to_string(static_cast<int>(r.openPercent));
      j.push_back(line);
    });
    LevelManager::OnOperationStart.Add([&j](EOperationType t) { j.push_back("operation_start " + ToString(t)); });
    LevelManager::OnCameraChange.Add(
        [&j](EOperationType t, engine::VirtualCamera&) { j.push_back("camera " + ToString(t)); });
    LevelManager::OnOperationComplete.Add([&j](EOperationType t) { j.push_back("operation_complete " + ToString(t)); });
    LevelManager::OnBannerShow.Add([&j] { j.push_back("banner_show"); });
    LevelManager::OnBannerHide.Add([&j] { j.push_back("banner_hide"); });
    LevelManager::OnLevelEndCue.Add([&j] { j.push_back("cue LevelEnd"); });
    LevelManager::OnStitchControllerDisable.Add([&j] { j.push_back("stitch_disable"); });
    LevelManager::OnFruitJump.Add([&j](engine::Transform& fruit) { j.push_back("jump " + fruit.Owner().name); });
    Fruit::OnStageSuccessCue.Add([&j] { j.push_back("cue StageSuccess"); });
    Fruit::OnInterstitialRequest.Add([&j](int level, int stage, const std::string& source) {
      j.push_back("interstitial " + std::to_string(level) + " " + std::to_string(stage) + " " + source);
    });
  }

  void SavedLevel(int levelNumber) { engine::SettingsStore::Instance().SetInt("LastPlayedLevel", levelNumber); }
  // The default of -100 tells a key that was never written from a stored level number.
  int StoredLevel() const { return engine::SettingsStore::Instance().GetInt("LastPlayedLevel", -100); }

  void Step(int frames = 1) { world->Run(frames); }
  // A tap of the primary pointer: down in one frame, up in the next.
  void Tap() {
    world->input.PushMouseDown(engine::Vec2(540.0f, 960.0f));
    world->input.PushMouseUp(engine::Vec2(540.0f, 960.0f));
    Step(2);
  }

  const support::TempFolder dataDir{"game"};
  // Declared before analytics, which is constructed with a reference to it; members are built in
  // the order of their declaration.
  std::vector<std::string> journal;
  support::FakeAnalytics analytics{journal};
  std::unique_ptr<engine::World> world;
  engine::SceneObject* spawnPoint = nullptr;
  engine::SceneObject* stars = nullptr;
  engine::SceneObject* hearts = nullptr;
  engine::SceneObject* jump = nullptr;
};

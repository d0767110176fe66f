/*
 * Drives a level jump through the debug menu as a tester would, by taps on a headless device, and
 * checks the scene that comes up after the reload. The fixture sets up the process-wide services
 * first, then builds the scene through the world's sceneBuilder, the same route the jump's reload
 * takes. Teardown unhooks those services again, because they would outlast the fixture's objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game/GameScene.h"
#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/hospital/UpgradeController.h"
#include "game/level/LevelManager.h"
#include "game/ui/DebugMenu.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/FakeAnalytics.h"
#include "tests/support/TempFolder.h"

namespace {

// The whole game scene, headless, with the testers' panel: a jump to a level starts the game
// again there, through a real reload of the scene.
class DebugMenuReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Open(dataDir.String());
    engine::SettingsStore::Instance().DeleteAll();
    // Stored before the scene is built, so the game comes up at level id 1, which the test asserts
    // before it jumps.
    engine::SettingsStore::Instance().SetInt("LastPlayedLevel", 1);
    engine::Resources::SetRoot(std::string(ORCHARD_BINARY_DIR) + "/assets");
    engine::Publisher::SetAnalytics(&analytics);
    device = std::make_unique<platform::HeadlessPlatform>(platform::PlatformOptions{});
    device->Attach(world);
    world.useFixedDelta = true;
    // A tenth of a second per step, so Run(10) plays one second of game time whatever the
    // machine's speed.
    world.fixedDelta = 1.0f / 10.0f;
    engine::Publisher::SetAds(&world.Service<engine::OfflineAds>());
    content::GameScene::Options options;
    options.debugMenu = true;
    // The options are captured by value because the builder runs again on the jump's reload, after
    // SetUp's local has gone.
    world.sceneBuilder = [options](engine::World& w) { content::GameScene::Build(w, options); };
    world.ReloadScene();
    world.Run(10);
  }
  void TearDown() override {
    device->Detach();
    engine::Publisher::SetAds(nullptr);
    engine::Publisher::SetAnalytics(nullptr);
    engine::Resources::SetRoot("");
    Orvanta::LevelManager::ClearStaticEvents();
  }
  // Corners 0 and 2 are diagonally opposite, so their average is the button's centre. Press and
  // release each get a step of their own, so the UI sees them in separate frames.
  void Tap(const engine::Button& button) {
    const auto corners = button.gameObject.GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    world.input.PushMouseDown(centre);
    world.Step();
    world.input.PushMouseUp(centre);
    world.Step();
  }

  // Declared first and therefore destroyed last, after the world and the device.
  const support::TempFolder dataDir{"debug-reload"};
  support::FakeAnalytics analytics;
  engine::World world;
  std::unique_ptr<platform::HeadlessPlatform> device;
};

TEST_F(DebugMenuReloadTest, JumpingToALevelRebuildsTheGameAtThatLevel) {
  Orvanta::UI::DebugMenu* menu = world.FindObjectOfType<Orvanta::UI::DebugMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Orvanta::LevelManager::instance->GetLevelId(), 1);
  Tap(*menu->debugMenuButton);
  menu->levelNumberField->SetText("5");
  Tap(*menu->loadButton);
  world.Run(10);

  // Fetched afresh, since the reload replaces the scene that held the earlier objects, menu
  // included.
  Orvanta::LevelManager* manager = Orvanta::LevelManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  // The field counts from 1 and level ids from 0, so typing 5 gives id 4, whose level is named
  // Level5 below.
  EXPECT_EQ(manager->GetLevelId(), 4);
  EXPECT_EQ(world.FindObjectsOfType<Orvanta::LevelManager>().size(), 1u) << "the old scene is gone";
  EXPECT_EQ(world.FindObjectsOfType<Orvanta::UI::DebugMenu>().size(), 1u);
  ASSERT_NE(Orvanta::Hospital::UpgradeController::Instance.Get(), nullptr);
  EXPECT_TRUE(Orvanta::Hospital::UpgradeController::Instance->_loadLevelButton->gameObject.ActiveInHierarchy())
      << "the hospital is up with its play button";
  Tap(*Orvanta::Hospital::UpgradeController::Instance->_loadLevelButton);
  EXPECT_EQ(manager->GetCurrentLevel()->name, "Level5");
}

}  // namespace

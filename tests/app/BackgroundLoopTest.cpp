#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/level/LevelManager.h"
#include "platform/Platform.h"
#include "tests/support/TempFolder.h"

// The program's loop while the window is out of sight: no frame is stepped or drawn, the loop
// waits on the device instead of spinning, sound is held, and the player comes back to the pause
// panel when it happened during a stage.

namespace {

using Orvanta::LevelManager;

// A device with no window: it counts the frames drawn, and its script plays the player (start the
// level, minimise the window); its waits count too, and the third one brings the window back.
class FakeDevice : public platform::Platform {
 public:
  struct RenderCounter : engine::Subsystem {
    explicit RenderCounter(engine::World&) {}
    int renders = 0;
    void OnRender() override { ++renders; }
  };

  static constexpr int WAITS_AWAY = 3;

  std::function<void(engine::World&)> script;
  engine::World* world = nullptr;
  int waits = 0;
  int rendersWhenHidden = -1;
  int rendersWhenBack = -1;
  bool soundHeldWhileAway = true;

  void Attach(engine::World& w) override {
    world = &w;
    w.input.screenWidth = 540;
    w.input.screenHeight = 960;
    w.Service<RenderCounter>();
  }
  bool PumpEvents(engine::World& w) override {
    if (script) script(w);
    return true;
  }
  void WaitForEvents() override {
    engine::Application& app = world->Service<engine::Application>();
    if (waits == 0) rendersWhenHidden = Renders();
    soundHeldWhileAway = soundHeldWhileAway && world->Service<engine::AudioSystem>().mixer.PausedAll();
    if (++waits < WAITS_AWAY) return;
    rendersWhenBack = Renders();
    app.SetInBackground(false);  // as the window's restore event does
  }
  void CaptureNextFrame(const std::string&) override {}
  bool HasRenderer() const override { return true; }
  void Detach() override {}

  int Renders() const { return world->Service<RenderCounter>().renders; }
};

TEST(BackgroundLoopTest, MinimisedDuringAStageNothingIsDrawnTheLoopWaitsAndThePauseIsThereOnReturn) {
  const support::TempFolder data{"background-loop"};
  app::CommandLine options;
  options.frames = 240;
  options.fixedDt = 0.016;
  options.dataDir = data.String();
  options.seed = 1;
  options.abOverrides = {{"level_ab_test", "0"}};
  app::Program program(options);
  FakeDevice* device = nullptr;
  program.makeDevice = [&device](const platform::PlatformOptions&) {
    auto made = std::make_unique<FakeDevice>();
    device = made.get();
    return made;
  };

  bool minimised = false;
  int framesInStage = 0;
  bool panelShownOnReturn = false;
  bool soundHeldOnReturn = false;
  ASSERT_TRUE(program.Start());
  device->script = [&](engine::World& world) {
    LevelManager* manager = LevelManager::instance.Get();
    if (!manager) return;
    if (manager->GetLevelState() == LevelManager::EState::Ready) manager->StartLevel();  // the player taps START
    if (manager->GetLevelState() != LevelManager::EState::Start) return;
    engine::Application& app = world.Service<engine::Application>();
    if (!minimised && ++framesInStage == 30) {
      minimised = true;
      app.SetInBackground(true);  // as the window's minimise event does
    }
    if (minimised && !app.InBackground() && device->waits == FakeDevice::WAITS_AWAY) {
      const engine::SceneObject* panel = world.Find("PausePanel");
      panelShownOnReturn = panel != nullptr;
      soundHeldOnReturn = world.Service<engine::AudioSystem>().mixer.PausedAll();
    }
  };
  while (program.Step()) {
  }
  // What the device saw, read before the program's finish deletes it.
  const int waits = device->waits;
  const int rendersWhenHidden = device->rendersWhenHidden;
  const int rendersWhenBack = device->rendersWhenBack;
  const bool soundHeldWhileAway = device->soundHeldWhileAway;
  EXPECT_EQ(program.Finish(), 0);

  ASSERT_TRUE(minimised) << "the level never started";
  EXPECT_EQ(waits, FakeDevice::WAITS_AWAY) << "the loop waits on the device while away, frame after frame";
  EXPECT_GT(rendersWhenHidden, 0);
  EXPECT_EQ(rendersWhenBack, rendersWhenHidden) << "nothing is drawn while away";
  EXPECT_TRUE(soundHeldWhileAway);
  EXPECT_TRUE(panelShownOnReturn) << "the player comes back to the pause panel";
  EXPECT_TRUE(soundHeldOnReturn) << "and the stage's sounds wait with it";
}

}  // namespace

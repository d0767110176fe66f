/*
 * A scripted finger and a frame clock drive the hospital camera controller, and the tests read
 * back the yaw, pitch and priority of its view. Input is queued in the world and takes effect in
 * the frame that follows, so each helper pushes one event and runs one frame. The controller
 * either sweeps by itself, follows a drag, holds still after a release or gives way to another
 * live camera, and the tests lead it from one of these states to another. Level events are static
 * and are cleared after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hospital/HospitalCameraController.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"

using namespace Orvanta;
using namespace Orvanta::Hospital;

namespace {

// The hospital view facing yaw 200 under a brain that blends in 0.5 s, the controller sweeping
// between 190 and 210 at 8 degrees a second, and a button in the top corner of the screen.
// Frames last 1/8 s.
class HospitalCameraControllerTest : public ::testing::Test {
 protected:
  // An eighth has an exact float value, and 8 degrees a second times 1/8 s makes the sweep exactly
  // 1 degree a frame.
  static constexpr float FRAME = 0.125f;
  // The button is 150 pixels wide and high around this centre, so it covers x from 25 to 175 and y
  // from 1725 to 1875.
  const engine::Vec2 BUTTON{100.0f, 1800.0f};

  void SetUp() override {
    world.fixedDelta = FRAME;
    world.input.screenWidth = 1080;
    world.input.screenHeight = 1920;
    world.Service<engine::EventSystem>();
    engine::SceneObject& lens = world.CreateObject("HospitalCamera");
    lens.AddComponent<engine::Camera>();
    brain = &lens.AddComponent<engine::CameraBrain>();
    // The blend takes four frames of 1/8 s.
    brain->defaultBlend = 0.5f;
    engine::SceneObject& view = world.CreateObject("HospitalMainCamera");
    view.transform.SetLocalEulerAngles(engine::Vec3(30.0f, 200.0f, 0.0f));
    main = &view.AddComponent<engine::VirtualCamera>();
    // The later test brings in a camera of priority 12 to take over from this 11.
    main->SetPriority(11);
    control = &view.AddComponent<HospitalCameraController>();
    control->_mainVirtualCamera = *main;
    control->_cameraBrain = *brain;
    control->_speed = 8.0f;
    control->_minLimit = 190.0f;
    control->_maxLimit = 210.0f;
    BuildButton();
    world.Step();
  }
  // The events are static and outlive the world; what subscribed to them must not be called in the
  // next test.
  void TearDown() override { LevelManager::ClearStaticEvents(); }

  float Yaw() const { return main->transform.LocalEulerAngles().y; }
  float Pitch() const { return main->transform.LocalEulerAngles().x; }
  void Step(int frames = 1) { world.Run(frames); }
  // Press, move and release each get a frame of their own, so a drag is seen as a press first and
  // a movement after it.
  void Press(engine::Vec2 at) {
    world.input.PushMouseDown(at);
    Step();
  }
  void MoveTo(engine::Vec2 at) {
    world.input.PushMouseMove(at);
    Step();
  }
  void Release(engine::Vec2 at) {
    world.input.PushMouseUp(at);
    Step();
  }

  engine::World world;
  engine::CameraBrain* brain = nullptr;
  engine::VirtualCamera* main = nullptr;
  HospitalCameraController* control = nullptr;

 private:
  void BuildButton() {
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& object = world.CreateObject("Button", &canvas);
    object.AddComponent<engine::RectTransform>().Place(engine::Vec2(0.0f), engine::Vec2(0.0f), engine::Vec2(0.5f),
                                                       BUTTON, engine::Vec2(150.0f));
    object.AddComponent<engine::Image>();
    object.AddComponent<engine::Button>();
  }
};

TEST_F(HospitalCameraControllerTest, ADragTurnsTheViewAgainstTheFingerWithinItsLimits) {
  struct Case {
    float dx;  // pixels in one frame
    float yaw;
  };
  // A drag has wider limits than the sweep: 187.5 lies outside 190 to 210 and is still allowed.
  // 100 px would turn the view by 62.5 degrees, from 200 to 137.5, and it stops at 150; the other
  // way 262.5 becomes 250.
  const Case cases[] = {
      {20.0f, 187.5f},  // 20 px x -5 x 1/8 s: 12.5 degrees the other way
      {-20.0f, 212.5f},
      {100.0f, 150.0f},   // would pass 150
      {-100.0f, 250.0f},  // would pass 250
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    // The heading is set back for each row, since the last drag and the sweep after it have moved
    // it.
    main->transform.SetLocalEulerAngles(engine::Vec3(30.0f, 200.0f, 0.0f));
    Press(engine::Vec2(540.0f, 900.0f));
    MoveTo(engine::Vec2(540.0f + c.dx, 900.0f));
    EXPECT_NEAR(Yaw(), c.yaw, 1e-3f);
    EXPECT_NEAR(Pitch(), 30.0f, 1e-3f) << "only the heading turns";
    Release(engine::Vec2(540.0f + c.dx, 900.0f));
    // Ten frames are 1.25 s, longer than the one-second hold after a release, so the next row
    // starts from the sweep.
    Step(10);  // past the pause
  }
}

TEST_F(HospitalCameraControllerTest, AReleaseHoldsTheViewForASecondAndATouchWithinItDragsAtOnce) {
  Press(engine::Vec2(540.0f, 900.0f));
  Release(engine::Vec2(540.0f, 900.0f));
  // Read after the frame of the release, so the comparison covers the hold alone.
  const float held = Yaw();
  EXPECT_TRUE(control->IsPaused());
  Step(7);  // 0.875 s
  EXPECT_FLOAT_EQ(Yaw(), held);
  // Ten frames in all, 1.25 s: the hold is over and the sweep has moved the view.
  Step(3);
  EXPECT_FALSE(control->IsPaused());
  EXPECT_NE(Yaw(), held) << "the sweep goes on";

  Press(engine::Vec2(540.0f, 900.0f));  // a release again, then a touch within the second
  Release(engine::Vec2(540.0f, 900.0f));
  // A quarter of a second into the hold; the touch must end it instead of waiting for the rest.
  Step(2);
  Press(engine::Vec2(540.0f, 900.0f));
  EXPECT_FALSE(control->IsPaused());
  EXPECT_TRUE(control->IsDragging());
  const float before = Yaw();
  MoveTo(engine::Vec2(560.0f, 900.0f));
  EXPECT_NEAR(Yaw(), before - 12.5f, 1e-3f);
}

TEST_F(HospitalCameraControllerTest, APressOnAButtonStartsNoDrag) {
  Press(BUTTON);
  EXPECT_FALSE(control->IsDragging());
  const float before = Yaw();
  MoveTo(BUTTON + engine::Vec2(60.0f, 0.0f));
  // A drag of 60 px would have turned the view 37.5 degrees down; the sweep adds 1 degree in the
  // frame.
  EXPECT_NEAR(Yaw(), before + 1.0f, 1e-3f) << "the sweep, not a drag";
}

TEST_F(HospitalCameraControllerTest, TheIdleSweepTurnsBackAndForthBetweenItsLimitsAndComesBackIntoThemWithoutAJump) {
  // Both start beyond the far end of the range, so the first frame replaces them.
  float lowest = 360.0f, highest = 0.0f;
  // 80 frames are 80 degrees of travel. Going there and back takes 40, so both ends are reached
  // wherever the sweep starts.
  for (int frame = 0; frame < 80; ++frame) {  // ten seconds: more than two sweeps
    Step();
    lowest = std::min(lowest, Yaw());
    highest = std::max(highest, Yaw());
  }
  EXPECT_NEAR(lowest, 190.0f, 1e-3f);
  EXPECT_NEAR(highest, 210.0f, 1e-3f);

  main->transform.SetLocalEulerAngles(engine::Vec3(30.0f, 240.0f, 0.0f));  // back from a close-up
  // From 240 it takes 30 frames to reach the limit of 210, and frame 31 gives 209, the first step
  // inside. A clamp would show as a jump of 30 degrees in frame 1.
  for (int frame = 1; frame <= 31; ++frame) {
    Step();
    ASSERT_NEAR(Yaw(), 240.0f - frame, 1e-3f) << "one sweep step a frame, frame " << frame;
  }
  EXPECT_GT(Yaw(), 190.0f);
}

TEST_F(HospitalCameraControllerTest, AnotherCameraTakingOverTurnsTheViewToItsHeadingOnceTheBlendIsDone) {
  struct Case {
    const char* name;
    bool turns;
  };
  // The two cameras differ only in their names, so it is the name that decides whether the view
  // turns.
  const Case cases[] = {{"Station3Camera", true}, {"ToolboxCamera", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->transform.SetLocalEulerAngles(engine::Vec3(30.0f, 200.0f, 0.0f));
    engine::SceneObject& object = world.CreateObject(c.name);
    // The pitch of 10 differs from the view's 30, so the pitch check below would notice a copy of
    // the whole rotation.
    object.transform.SetLocalEulerAngles(engine::Vec3(10.0f, 165.0f, 0.0f));
    object.AddComponent<engine::VirtualCamera>().SetPriority(12);
    Step();
    EXPECT_FALSE(control->IsIdleActive()) << "neither sweep nor drag while it is live";
    const float live = Yaw();
    // With the step before, six frames or 0.75 s have passed, more than the 0.5 s blend.
    Step(5);
    EXPECT_NEAR(Yaw(), c.turns ? 165.0f : live, 1e-3f);
    EXPECT_NEAR(Pitch(), 30.0f, 1e-3f);
    world.DestroyImmediate(object);
    // The view is live again once the other camera is gone. One second lets the blend back finish
    // before the next row.
    Step(8);
  }
}

TEST_F(HospitalCameraControllerTest, TheHospitalRaisesTheViewAndALevelLowersIt) {
  LevelManager::OnLevelLoadedEvent.Raise(Level{}, 0, false);
  EXPECT_EQ(main->Priority(), HospitalCameraController::LEVEL_PRIORITY);
  LevelManager::OnMetaGameLoaded.Raise();
  EXPECT_EQ(main->Priority(), HospitalCameraController::HOSPITAL_PRIORITY);
}

}  // namespace

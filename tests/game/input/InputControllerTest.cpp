/*
 * Feeds mouse events into a small world and checks what the input controller makes of them: drag
 * directions, touch starts and ends, and whether a touch landed on the patient. Pushed input takes
 * effect when the world steps, so tests push, step and then look at the recorded events. The
 * events are static and outlive any single world, which is why each test must end by clearing
 * them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/input/InputController.h"
#include "game/vocabulary/Constants.h"

namespace {

using namespace engine;
using Orvanta::EDirection;
using Orvanta::InputController;

// A camera looking at a patient-sized ball on the patient's layer, and the controller.
class InputControllerTest : public ::testing::Test {
 protected:
  // The ball lies straight ahead of the camera, four units away at the same height, so its centre
  // projects to a point where a touch hits it. The layer matters as well as the collider, since
  // the controller looks for the patient's layer.
  void SetUp() override {
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    camera.transform.SetPosition(Vec3(0, 1, -4));
    SceneObject& patient = world.CreateObject("Patient");
    patient.layer = Orvanta::Constants::FRUIT_LAYER;
    patient.transform.SetPosition(Vec3(0, 1, 0));
    patient.AddComponent<SphereCollider>().SetRadius(0.5f);
    controller = &world.CreateObject("Input").AddComponent<InputController>();
    InputController::onDrag.Add([this](EDirection d) { drags.push_back(d); });
    InputController::onTouchStart.Add([this] { ++starts; });
    InputController::onTouchEnd.Add([this] { ++ends; });
  }
  // The static events hold handlers that capture this fixture; left in place, the next test's
  // touches would call into a destroyed object.
  void TearDown() override { InputController::ClearStaticEvents(); }

  // Needs the camera that SetUp tagged as the main one.
  Vec2 PatientOnScreen() { return Vec2(Camera::Main(world)->WorldToScreenPoint(Vec3(0, 1, 0))); }

  World world;
  InputController* controller = nullptr;
  std::vector<EDirection> drags;
  int starts = 0;
  int ends = 0;
};

struct DragCase {
  const char* name;
  Vec2 step;
  std::optional<EDirection> expected;
};

TEST_F(InputControllerTest, OneDragStepRaisesItsMainDirection) {
  // The limit applies to each axis and not to the length: (5, -5) is about 7.1 pixels long and
  // still too little, while 6 along one axis is enough.
  const DragCase cases[] = {
      {"right", {6, 0}, EDirection::Right},
      {"left", {-6, 0}, EDirection::Left},
      {"up", {0, 6}, EDirection::Up},
      {"down", {0, -6}, EDirection::Down},
      {"tie goes vertical", {6, 6}, EDirection::Up},
      {"tie going down", {-6, -6}, EDirection::Down},
      {"mostly right", {10, 3}, EDirection::Right},
      {"mostly down", {3, -10}, EDirection::Down},
      {"five pixels is too little", {5, 0}, std::nullopt},
      {"diagonal of fives", {5, -5}, std::nullopt},
      {"held still", {0, 0}, std::nullopt},
  };
  for (const DragCase& c : cases) {
    drags.clear();
    const Vec2 from(300, 600);
    world.input.PushMouseDown(from);
    world.Step();
    world.input.PushMouseMove(from + c.step);
    world.Step();
    // Releasing before the next case makes its jump back to the start point a new touch and not a
    // drag step.
    world.input.PushMouseUp(from + c.step);
    world.Step();
    if (c.expected) EXPECT_EQ(drags, std::vector<EDirection>{*c.expected}) << c.name;
    else EXPECT_TRUE(drags.empty()) << c.name;
  }
}

TEST_F(InputControllerTest, APointerHeldStillRaisesNoDrag) {
  world.input.PushMouseDown(Vec2(400, 400));
  world.Run(10);
  EXPECT_TRUE(drags.empty());
  EXPECT_EQ(starts, 1);
}

TEST_F(InputControllerTest, EveryFrameOfAMoveIsItsOwnStep) {
  world.input.PushMouseDown(Vec2(100, 100));
  world.Step();
  // Each frame adds 8 pixels, enough for one drag, so 24 pixels in three frames raise three events
  // and not one.
  for (int i = 1; i <= 3; ++i) {
    world.input.PushMouseMove(Vec2(100 + 8 * i, 100));
    world.Step();
  }
  EXPECT_EQ(drags, (std::vector<EDirection>{EDirection::Right, EDirection::Right, EDirection::Right}));
}

TEST_F(InputControllerTest, ANewTouchElsewhereStartsWithoutAJump) {
  world.input.PushMouseDown(Vec2(100, 100));
  world.Step();
  world.input.PushMouseUp(Vec2(100, 100));
  world.Step();
  // A position left over from the first touch would make this a step of (800, 1400), which would
  // be reported as Up. The second Step below covers the frame after the press too.
  world.input.PushMouseDown(Vec2(900, 1500));
  world.Step();
  world.Step();
  EXPECT_TRUE(drags.empty());
}

TEST_F(InputControllerTest, ATouchOnThePatientIsMarkedAndTheReleaseClearsIt) {
  world.input.PushMouseDown(PatientOnScreen());
  world.Step();
  EXPECT_TRUE(controller->HitToFruit());
  EXPECT_EQ(starts, 1);
  world.input.PushMouseUp(PatientOnScreen());
  world.Step();
  EXPECT_FALSE(controller->HitToFruit());
  EXPECT_EQ(ends, 1);
}

TEST_F(InputControllerTest, ATouchOffThePatientStillStarts) {
  world.input.PushMouseDown(Vec2(20, 20));
  world.Step();
  EXPECT_FALSE(controller->HitToFruit());
  EXPECT_EQ(starts, 1);
}

// Without a camera there is nothing to aim through, so the touch cannot hit the patient, but the
// start and end events must not depend on that.
TEST(InputControllerWithoutCamera, ATouchStillStartsAndEnds) {
  World world;
  InputController& controller = world.CreateObject("Input").AddComponent<InputController>();
  int starts = 0, ends = 0;
  InputController::onTouchStart.Add([&] { ++starts; });
  InputController::onTouchEnd.Add([&] { ++ends; });
  world.input.PushMouseDown(Vec2(10, 10));
  world.Step();
  world.input.PushMouseUp(Vec2(10, 10));
  world.Step();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(controller.HitToFruit());
  // This test has no fixture to do it, and the handlers refer to local counters that end with this
  // function.
  InputController::ClearStaticEvents();
}

}  // namespace

/*
 * Checks how a table camera sinks by a tenth of its height while a finger is down and rises again
 * on release. Mouse input goes through the input controller, whose static touch events reach the
 * camera handler, and the handler moves the camera over the following frames. Priority decides
 * whether a dip starts, but a rise happens whatever the priority is. Some tests raise the events
 * directly to get orders that a real finger would not produce.
 */
#include "engine/camera/VirtualCamera.h"
#include "game/input/InputController.h"
#include "game/level/CameraHandler.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;

namespace {

// One table camera at height 2 with its handler, and the touch input that drives it. Frames are
// 1/8 s, so a dip or a rise (0.5 s) takes four frames.
class CameraHandlerTest : public LevelWorld {
 protected:
  static constexpr float START_Y = 2.0f;

  // The base has to run first, because BuildScene creates its objects in the world.
  void SetUp() override {
    LevelWorld::SetUp();
    BuildScene();
  }

  // Kept apart from SetUp so that a test can call it again after NewWorld; it also points camera
  // at the new object.
  void BuildScene() {
    world->CreateObject("Input").AddComponent<InputController>();
    camera = &MakeCamera("TableView");
  }

  void TearDown() override {
    // Cleared while the fixture is still whole, so no handler stays behind in the static events
    // for the next test.
    InputController::ClearStaticEvents();
    LevelWorld::TearDown();
  }

  engine::VirtualCamera& MakeCamera(const std::string& name) {
    engine::SceneObject& object = world->CreateObject(name);
    // Placed before the handler is added, so the handler finds the camera at its starting height
    // from the beginning.
    object.transform.SetPosition(engine::Vec3(0.5f, START_Y, -3.0f));
    engine::VirtualCamera& view = object.AddComponent<engine::VirtualCamera>();
    object.AddComponent<CameraHandler>();
    return view;
  }

  // Includes one frame, which already counts towards the half second: after it, three more steps
  // complete a dip. FingerUp does the same for a rise.
  void FingerDown() {
    world->input.PushMouseDown(engine::Vec2(300.0f, 400.0f));
    Step();
  }
  void FingerUp() {
    world->input.PushMouseUp(engine::Vec2(300.0f, 400.0f));
    Step();
  }
  float Height() const { return camera->transform.Position().y; }

  engine::VirtualCamera* camera = nullptr;
};

TEST_F(CameraHandlerTest, ACameraWithAHandlerStartsOnStandby) {
  EXPECT_EQ(camera->Priority(), 9);
  EXPECT_FALSE(camera->gameObject.GetComponent<CameraHandler>()->IsDown());
}

TEST_F(CameraHandlerTest, OnlyTheLiveCameraDipsWhileTheFingerIsDown) {
  struct Case {
    const char* name;
    int priority;
    float heightWhileDown;
  };
  // The limit is exclusive: priority 10 stays still, and 11 dips from 2.0 to 1.8.
  const Case cases[] = {
      {"standby", 9, START_Y},
      {"at the line between standby and live", 10, START_Y},
      {"live", 11, START_Y * 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per case, so neither the height nor the priority of the previous one carries
    // over.
    NewWorld();
    BuildScene();
    camera->gameObject.GetComponent<CameraHandler>()->ChangePriority(c.priority);
    FingerDown();
    Step(5);
    EXPECT_FLOAT_EQ(Height(), c.heightWhileDown);
    FingerUp();
    Step(5);
    EXPECT_FLOAT_EQ(Height(), START_Y);
  }
}

TEST_F(CameraHandlerTest, TheDipTakesHalfASecondAndTheRiseReturnsToTheStart) {
  camera->SetPriority(11);
  const engine::Vec3 start = camera->transform.Position();
  FingerDown();
  // With the frame inside FingerDown this makes three of four, so the camera is between 2.0 and
  // 1.8 and not yet at the bottom.
  Step(2);
  EXPECT_LT(Height(), START_Y);
  EXPECT_GT(Height(), START_Y * 0.9f) << "three frames of four";
  Step(1);
  EXPECT_FLOAT_EQ(Height(), START_Y * 0.9f);
  EXPECT_FLOAT_EQ(camera->transform.Position().x, start.x) << "only the height moves";
  EXPECT_FLOAT_EQ(camera->transform.Position().z, start.z);

  FingerUp();
  Step(3);
  EXPECT_FLOAT_EQ(Height(), START_Y);
  EXPECT_FALSE(camera->gameObject.GetComponent<CameraHandler>()->IsDown());
}

TEST_F(CameraHandlerTest, AQuickTapRisesFromWhereverTheDipHadReached) {
  camera->SetPriority(11);
  FingerDown();
  // One frame into the dip, so the rise has to start from a height between the two ends.
  const float reached = Height();
  ASSERT_LT(reached, START_Y);
  ASSERT_GT(reached, START_Y * 0.9f);

  FingerUp();
  float previous = Height();
  EXPECT_GE(previous, reached) << "the rise begins where the dip stopped, not at the bottom";
  // With the frame inside FingerUp these make four: even a short rise ends after half a second,
  // and it never sinks on the way.
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    EXPECT_GE(Height(), previous);
    previous = Height();
  }
  EXPECT_FLOAT_EQ(Height(), START_Y);
}

TEST_F(CameraHandlerTest, DipsWithoutARiseGoTenPercentLowerEachTimeAndOneRiseReturnsToTheStart) {
  camera->SetPriority(11);
  // A finger-up that never came: the touch-start events follow each other.
  float expected = START_Y;
  // Each dip starts from the present height: 2.0, 1.8, 1.62, 1.458. The single rise still goes
  // back to 2.0, so the start height must survive repeated dips.
  for (int dip = 0; dip < 3; ++dip) {
    InputController::onTouchStart.Raise();
    Step(4);
    expected *= 0.9f;
    EXPECT_NEAR(Height(), expected, 1e-5f);
  }
  InputController::onTouchEnd.Raise();
  Step(4);
  EXPECT_FLOAT_EQ(Height(), START_Y);
}

TEST_F(CameraHandlerTest, ACameraThatStopsBeingLiveWhileDippedStillRises) {
  camera->SetPriority(11);
  FingerDown();
  Step(4);
  // Changed while the camera is down; if the rise asked for the priority as the dip does, the
  // camera would stay at 1.8.
  camera->SetPriority(9);  // the next stage's camera took over
  FingerUp();
  Step(4);
  EXPECT_FLOAT_EQ(Height(), START_Y);
}

TEST_F(CameraHandlerTest, AFingerUpWithoutADipLeavesTheCameraAlone) {
  camera->SetPriority(11);
  // A rise without a dip would pull the camera from 3.0 back to its old height and undo the move.
  camera->transform.SetPosition(engine::Vec3(0.5f, 3.0f, -3.0f));  // moved by the scene since
  InputController::onTouchEnd.Raise();
  Step(5);
  EXPECT_FLOAT_EQ(Height(), 3.0f);
}

TEST_F(CameraHandlerTest, ADestroyedHandlerNoLongerListens) {
  // One count serves both checks below, as the handler listens once to each event and the two have
  // equally many listeners.
  const size_t before = InputController::onTouchStart.HandlerCount();
  world->DestroyImmediate(camera->gameObject);
  EXPECT_EQ(InputController::onTouchStart.HandlerCount(), before - 1);
  EXPECT_EQ(InputController::onTouchEnd.HandlerCount(), before - 1);
  // Raises both events once more with the camera gone. The camera pointer is dangling from here
  // on, so Height must not be called.
  FingerDown();
  FingerUp();
}

}  // namespace

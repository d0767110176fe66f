/*
 * Drives a tool through its life, from resting on the tray through the glide to its working
 * position, active use and the glide back, and logs the touches it reports on the way.
 * InitController starts the glide in and ResetController the return; the tool is active only
 * between the end of the first and the call of the second. The tests count quarter-second frames,
 * so a one-second glide is four steps, and Press and Release each spend one of them. Later tests
 * put a UI button under the pointer and check which camera a tool picks up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/tools/ToolController.h"
#include "game/tools/ToolManager.h"

namespace {

using namespace engine;
using Orvanta::EDragAxis;
using Orvanta::OperationTools::ToolController;

// Exposes what the tools built on the base read.
class TestTool : public ToolController {
 public:
  void SetAuthoredGlideTime(float seconds) { timeToMoveInitPosition = seconds; }
  Camera* Cam() const { return controllerCam.Get(); }
};

const Vec3 TRAY(2, 0.9f, 1);
const Quat TRAY_TURN = Euler(90, 0, 30);
const Vec3 WORK(0, 1.3f, 0);
const Vec2 POINTER(500, 500);

bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }
// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped: a pair with dot -1 counts as equal.
bool Near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// Quarter-second frames, a tool resting on the tray, and a log of what it reports.
class ToolControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.fixedDelta = 0.25f;
    SceneObject& object = world.CreateObject("Tool");
    // The pose is set while the object is asleep, so the tool finds it on waking and takes it as
    // its tray pose.
    object.SetActive(false);
    object.transform.SetPositionAndRotation(TRAY, TRAY_TURN);
    tool = &object.AddComponent<TestTool>();
    object.SetActive(true);
    tool->onTouchBegan.Add([this] { log.push_back("began"); });
    tool->onTouchEnded.Add([this] { log.push_back("ended"); });
  }
  // Queues the press and then runs one frame to deliver it, so each call also moves a glide on by
  // 0.25 s.
  void Press(Vec2 at = POINTER) {
    world.input.PushMouseDown(at);
    world.Step();
  }
  void Release(Vec2 at = POINTER) {
    world.input.PushMouseUp(at);
    world.Step();
  }
  Vec3 Position() const { return tool->transform.Position(); }

  World world;
  TestTool* tool = nullptr;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(ToolControllerTest, TakesItsTrayPoseWhenCreated) {
  EXPECT_TRUE(Near(tool->StartPosition(), TRAY));
  EXPECT_TRUE(Near(tool->StartRotation(), TRAY_TURN));
  EXPECT_FALSE(tool->IsActive());
}

TEST_F(ToolControllerTest, GlidesInForOneSecondWhateverItsAuthoredTime) {
  tool->SetAuthoredGlideTime(3.0f);
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  world.Run(3);
  EXPECT_FALSE(tool->IsActive());
  EXPECT_FALSE(Near(Position(), WORK));
  world.Step();
  EXPECT_TRUE(tool->IsActive());
  EXPECT_TRUE(Near(Position(), WORK));
  EXPECT_EQ(tool->DragAxis(), EDragAxis::X);
}

TEST_F(ToolControllerTest, TheBaseStoresTheWorkingRotationWithoutTurningTheTool) {
  tool->InitController(WORK, Vec3(0, 90, 0), EDragAxis::Z);
  world.Run(4);
  EXPECT_TRUE(Near(tool->InitRotation(), Euler(0, 90, 0)));
  EXPECT_TRUE(Near(tool->transform.Rotation(), TRAY_TURN));
}

TEST_F(ToolControllerTest, ReportsThePointerGoingDownAndUpOnceActive) {
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  world.Run(4);
  Press();
  world.Run(3);  // held: nothing more
  Release();
  world.Run(2);
  EXPECT_EQ(log, (Lines{"began", "ended"}));
}

TEST_F(ToolControllerTest, ATouchMadeWhileGlidingInIsNotReportedButItsLateReleaseIs) {
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  Press();
  // The press took the first frame, so these four end at 1.25 s, past the glide; the tool is
  // active when the release comes and reports it without a matching "began".
  world.Run(4);
  ASSERT_TRUE(tool->IsActive());
  Release();
  EXPECT_EQ(log, Lines{"ended"});
}

TEST_F(ToolControllerTest, AReleaseDuringTheGlideIsNotReported) {
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  Press();
  Release();
  world.Run(4);
  EXPECT_TRUE(log.empty());
}

TEST_F(ToolControllerTest, TheCallbackRunsWithTheToolAlreadyActive) {
  bool activeInCallback = false;
  int calls = 0;
  tool->InitController(
      WORK, Quat(1, 0, 0, 0),
      [&] {
        activeInCallback = tool->IsActive();
        ++calls;
      },
      EDragAxis::X);
  world.Run(6);
  EXPECT_TRUE(activeInCallback);
  EXPECT_EQ(calls, 1);
}

TEST_F(ToolControllerTest, ResetStopsReportsAtOnceAndGlidesBackToTheTrayPose) {
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  world.Run(4);
  tool->transform.SetRotation(Euler(0, 45, 0));  // a tool turns itself while working
  tool->ResetController();
  EXPECT_FALSE(tool->IsActive());
  // This press spends the first quarter second of the return, so the next two frames reach 0.75 s
  // and the one after them completes the second.
  Press();
  EXPECT_TRUE(log.empty());
  world.Run(2);
  EXPECT_FALSE(Near(Position(), TRAY));
  world.Run(1);
  EXPECT_TRUE(Near(Position(), TRAY));
  EXPECT_TRUE(Near(tool->transform.Rotation(), TRAY_TURN));
}

TEST_F(ToolControllerTest, ASlowerReturnTakesItsOwnTime) {
  class SlowTool : public ToolController {
   public:
    // Unlike the authored glide-in time, this one counts: after seven frames (1.75 s) the tool is
    // still short of the tray, after eight (2 s) it is there.
    SlowTool() { timeToReturnTray = 2.0f; }
  };
  SceneObject& object = world.CreateObject("Slow");
  object.transform.SetPosition(TRAY);
  SlowTool& slow = object.AddComponent<SlowTool>();
  slow.InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  world.Run(4);
  slow.ResetController();
  world.Run(7);
  EXPECT_FALSE(Near(object.transform.Position(), TRAY));
  world.Step();
  EXPECT_TRUE(Near(object.transform.Position(), TRAY));
}

TEST_F(ToolControllerTest, ASendBackDuringTheGlideInKeepsTheToolAsleepOnTheTray) {
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  world.Run(2);
  tool->ResetController();
  // Two seconds are enough for a glide in that was not cancelled to finish and make the tool
  // active.
  world.Run(8);
  EXPECT_FALSE(tool->IsActive());
  EXPECT_TRUE(Near(Position(), TRAY));
  Press();
  EXPECT_TRUE(log.empty());
}

TEST_F(ToolControllerTest, ACallInDuringTheReturnEndsAtTheWorkingPosition) {
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  world.Run(4);
  tool->ResetController();
  world.Run(2);
  const Vec3 next(0.5f, 1.3f, -0.2f);
  tool->InitController(next, Quat(1, 0, 0, 0), EDragAxis::Z);
  // Set after the call, so that a return still running would turn the tool back to its tray pose
  // and fail the last check.
  tool->transform.SetRotation(Euler(0, 10, 0));
  world.Run(8);
  EXPECT_TRUE(tool->IsActive());
  EXPECT_TRUE(Near(Position(), next));
  EXPECT_TRUE(Near(tool->transform.Rotation(), Euler(0, 10, 0)));
}

// One button of 200 by 200 pixels round the pointer's usual spot, one screen pixel a canvas unit.
Button& MakeButton(World& world, int& clicks) {
  world.Service<EventSystem>();
  SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  SceneObject& object = world.CreateObject("Button", &canvas);
  // The rectangle runs from 400 to 600 on both axes with the pointer spot (500, 500) in its
  // middle; BESIDE at (900, 1500) lies well outside.
  object.AddComponent<RectTransform>().Place(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), POINTER - Vec2(100), Vec2(200));
  object.AddComponent<Image>();
  Button& button = object.AddComponent<Button>();
  button.onClick.Add([&clicks] { ++clicks; });
  return button;
}

TEST_F(ToolControllerTest, ATouchThatBeginsOnAButtonIsTheButtonsAloneReleaseIncluded) {
  const Vec2 ON_BUTTON = POINTER, BESIDE(900, 1500);
  struct Case {
    const char* name;
    Vec2 press, release;
    bool usable;
    Lines reported;
    int clicks;
  };
  // Where the press lands decides who gets the whole touch, and a click needs press and release
  // both on the button. A button that is not interactable takes nothing, so the tool reports the
  // touch as if it were not there.
  const Case cases[] = {
      {"tap on the button", ON_BUTTON, ON_BUTTON, true, {}, 1},
      {"tap beside it", BESIDE, BESIDE, true, {"began", "ended"}, 0},
      {"press on the button, release beside it", ON_BUTTON, BESIDE, true, {}, 0},
      {"press beside it, release on the button", BESIDE, ON_BUTTON, true, {"began", "ended"}, 0},
      {"tap on a button that cannot be pressed", ON_BUTTON, ON_BUTTON, false, {"began", "ended"}, 0},
  };
  tool->InitController(WORK, Quat(1, 0, 0, 0), EDragAxis::X);
  world.Run(4);
  int clicks = 0;
  Button& button = MakeButton(world, clicks);
  for (const Case& c : cases) {
    log.clear();
    clicks = 0;
    button.interactable = c.usable;
    Press(c.press);
    world.Run(2);
    Release(c.release);
    EXPECT_EQ(log, c.reported) << c.name;
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST(ToolControllerCamera, TakesTheManagersCameraElseTheMainCamera) {
  World world;
  SceneObject& main = world.CreateObject("Main Camera");
  main.tag = "MainCamera";
  Camera& mainCamera = main.AddComponent<Camera>();
  TestTool& alone = world.CreateObject("Alone").AddComponent<TestTool>();
  EXPECT_EQ(alone.Cam(), &mainCamera);

  Camera& toolCamera = world.CreateObject("Tool Camera").AddComponent<Camera>();
  SceneObject& managerObject = world.CreateObject("Tools");
  // Kept asleep until its camera is set, so the manager wakes with it; the tool made afterwards
  // picks the camera up as it is added, without a frame running.
  managerObject.SetActive(false);
  auto& manager = managerObject.AddComponent<Orvanta::ToolManager>();
  manager.mainCamera = &toolCamera;
  managerObject.SetActive(true);
  TestTool& managed = world.CreateObject("Managed").AddComponent<TestTool>();
  EXPECT_EQ(managed.Cam(), &toolCamera);
}

}  // namespace

/*
 * Plays levels on a small test world and checks which virtual camera is live at each moment.
 * BuildRig creates the cameras and wires them to the camera manager; LoadWithStageCameras then
 * loads a level and gives each operation of the patient a view. From there the level manager's
 * calls and static events drive the camera manager, which answers by changing priorities and
 * enabled flags, and the brain turns the priorities into one live view. BuildRig has to run before
 * Priorities and Live, which read the pointers it fills.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/level/CameraManager.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/game/level/TestTapOperation.h"

using namespace Orvanta;

namespace {

// The operating-table rig: the game camera with its brain, the end camera, the main and end views,
// and the camera manager wired to them, beside the level manager over the test levels.
class CameraManagerTest : public LevelWorld {
 protected:
  // No view is given a priority here, so each starts at 10, and a different number later shows
  // that the camera manager has touched it.
  void BuildRig() {
    engine::SceneObject& game = world->CreateObject("GameCamera");
    gameCamera = &game.AddComponent<engine::Camera>();
    brain = &game.AddComponent<engine::CameraBrain>();
    endCamera = &world->CreateObject("EndGameCamera").AddComponent<engine::Camera>();
    // Starts off, so that the tests can see it come on after a level is complete.
    endCamera->SetEnabled(false);
    mainView = &world->CreateObject("MainView").AddComponent<engine::VirtualCamera>();
    endView = &world->CreateObject("EndView").AddComponent<engine::VirtualCamera>();

    cameras = &world->CreateObject("CameraManager").AddComponent<CameraManager>();
    cameras->inGameBrain = brain;
    cameras->mainCamera = gameCamera;
    cameras->endGameCamera = endCamera;
    cameras->mainVirtualCamera = mainView;
    cameras->endVirtualCamera = endView;
  }

  // Loads the level saved under `level` and gives each stage of its patient a camera of its own.
  LevelManager& LoadWithStageCameras(int level) {
    // Saved before the manager is built, so that the manager starts from this index: 0 gives
    // Level1, 1 gives Level2.
    SavedLevel(level);
    LevelManager& manager = BuildManager();
    manager.LoadLevel();
    // The operations exist once LoadLevel has spawned the patient, and the first stage's camera is
    // wanted by StartLevel, so the views are added between the two.
    for (TestTapOperation* operation : manager.GetCurrentFruit()->gameObject.GetComponents<TestTapOperation>()) {
      engine::SceneObject& view = world->CreateObject(ToString(operation->kind) + "View", &operation->gameObject);
      operation->opCamera = view.AddComponent<engine::VirtualCamera>();
      // Raw pointers by kind, good for this patient; loading another level replaces the patient
      // and its views.
      stageViews[operation->kind] = operation->opCamera.Get();
    }
    return manager;
  }

  // The priority of every virtual camera, by name.
  std::map<std::string, int> Priorities() const {
    // Needs a view for both Slice and Stitch, since at() throws when either kind is absent from
    // stageViews.
    std::map<std::string, int> out;
    for (const engine::VirtualCamera* view :
         {mainView, endView, stageViews.at(EOperationType::Slice), stageViews.at(EOperationType::Stitch)})
      out[view->gameObject.name] = view->Priority();
    return out;
  }

  // Reports the pick the brain made in the last frame, so a Step has to follow a priority change
  // before this shows it.
  std::string Live() const {
    const engine::VirtualCamera* live = brain->ActiveVirtualCamera();
    return live ? live->gameObject.name : "none";
  }

  engine::Camera* gameCamera = nullptr;
  engine::CameraBrain* brain = nullptr;
  engine::Camera* endCamera = nullptr;
  engine::VirtualCamera* mainView = nullptr;
  engine::VirtualCamera* endView = nullptr;
  CameraManager* cameras = nullptr;
  std::map<EOperationType, engine::VirtualCamera*> stageViews;
};

// The moments share one world and build on each other, so their order matters. The view that
// becomes current goes to 11 and the one it replaces drops to 9: when Slice gives way to Stitch,
// SliceView goes from 11 to 9 and StitchView from 10 to 11.
TEST_F(CameraManagerTest, EachMomentOfALevelHasItsLiveCamera) {
  BuildRig();
  LevelManager& manager = LoadWithStageCameras(1);  // Level2: Slice, then Stitch
  using P = std::map<std::string, int>;
  struct Moment {
    const char* name;
    std::function<void()> act;
    std::string live;
    P priorities;  // 10 is a camera nobody has touched
    bool endCameraOn;
  };
  // Eight frames make one second, so the last two moments sit on either side of the end camera's
  // delay: still off after 7 frames, on after 8.
  const Moment moments[] = {
      {"level loaded", [&] { Step(); }, "MainView",
       P{{"MainView", 11}, {"EndView", 10}, {"SliceView", 10}, {"StitchView", 10}}, false},
      {"level started: the first stage's camera",
       [&] {
         manager.StartLevel();
         Step();
       },
       "SliceView", P{{"MainView", 9}, {"EndView", 10}, {"SliceView", 11}, {"StitchView", 10}}, false},
      {"first stage done: its camera stays until the next stage", [&] { Tap(); }, "SliceView",
       P{{"MainView", 9}, {"EndView", 10}, {"SliceView", 11}, {"StitchView", 10}}, false},
      {"1 s later the second stage's camera", [&] { Step(8); }, "StitchView",
       P{{"MainView", 9}, {"EndView", 10}, {"SliceView", 9}, {"StitchView", 11}}, false},
      {"level complete: the end view", [&] { Tap(); }, "EndView",
       P{{"MainView", 9}, {"EndView", 11}, {"SliceView", 9}, {"StitchView", 9}}, false},
      {"0.875 s after completion", [&] { Step(7); }, "EndView",
       P{{"MainView", 9}, {"EndView", 11}, {"SliceView", 9}, {"StitchView", 9}}, false},
      {"1 s after completion the end camera joins", [&] { Step(1); }, "EndView",
       P{{"MainView", 9}, {"EndView", 11}, {"SliceView", 9}, {"StitchView", 9}}, true},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    moment.act();  // each ends with a frame: the brain picks after LateUpdate
    EXPECT_EQ(Live(), moment.live);
    // The manager's own record has to agree with the brain's pick, which is worked out from the
    // priorities.
    EXPECT_EQ(cameras->CurrentCamera()->gameObject.name, moment.live);
    EXPECT_EQ(Priorities(), moment.priorities);
    EXPECT_EQ(endCamera->Enabled(), moment.endCameraOn);
    // The end camera is added to the game camera and does not replace it, so both of these stay on
    // through every moment.
    EXPECT_TRUE(brain->Enabled());
    EXPECT_TRUE(gameCamera->Enabled());
  }
}

TEST_F(CameraManagerTest, TheHospitalSwitchesTheTableOffAndTheNextLevelBringsTheMainViewBack) {
  BuildRig();
  LevelManager& manager = LoadWithStageCameras(0);  // Level1: one Slice stage
  manager.StartLevel();
  Tap();
  Step(8);
  // Without the end camera on at this point, the later check that the hospital switches it off
  // would prove nothing.
  ASSERT_TRUE(endCamera->Enabled());

  // The handlers run inside Raise, so the results can be checked without stepping a frame.
  LevelManager::OnMetaGameLoaded.Raise();
  EXPECT_FALSE(brain->Enabled());
  EXPECT_FALSE(gameCamera->Enabled());
  EXPECT_FALSE(endCamera->Enabled()) << "the hospital has its own camera";
  // Both views go to 0, below even the 9 of a view that has been replaced.
  EXPECT_EQ(mainView->Priority(), 0);
  EXPECT_EQ(endView->Priority(), 0);

  manager.LoadLevel();  // Level2
  Step();
  EXPECT_TRUE(brain->Enabled());
  EXPECT_TRUE(gameCamera->Enabled());
  EXPECT_FALSE(endCamera->Enabled());
  EXPECT_EQ(mainView->Priority(), 11);
  // The end view was still the current one when the main view took over, so being replaced lifts
  // it from 0 to 9.
  EXPECT_EQ(endView->Priority(), 9) << "the end view was live until now";
  EXPECT_EQ(Live(), "MainView");
}

TEST_F(CameraManagerTest, ACameraChangeWhileTheHospitalIsShownChangesNothing) {
  BuildRig();
  LoadWithStageCameras(0);
  LevelManager::OnMetaGameLoaded.Raise();
  engine::VirtualCamera& stray = world->CreateObject("StrayView").AddComponent<engine::VirtualCamera>();

  // An accepted change would put the stray view at 11 and make it current; here it keeps 10 and
  // the main view stays current at 0.
  LevelManager::OnCameraChange.Raise(EOperationType::Slice, stray);
  EXPECT_EQ(stray.Priority(), 10);
  EXPECT_EQ(cameras->CurrentCamera(), mainView);
  EXPECT_EQ(mainView->Priority(), 0);
}

TEST_F(CameraManagerTest, AnEndCameraStillToComeIsCalledOffByTheHospitalOrTheNextLevel) {
  struct Case {
    const char* name;
    bool viaHospital;
  };
  for (const Case c : {Case{"back to the hospital", true}, Case{"next level loaded", false}}) {
    SCOPED_TRACE(c.name);
    // Comes before BuildRig, whose pointers belong to the world that is current when it runs.
    NewWorld();
    BuildRig();
    LevelManager& manager = LoadWithStageCameras(0);
    manager.StartLevel();
    Tap();
    Step(4);  // half way to the end camera
    if (c.viaHospital) LevelManager::OnMetaGameLoaded.Raise();
    else manager.LoadLevel();
    // Half a second of the delay was left and this runs two seconds, so a wait that was still
    // alive would have switched the camera on by now.
    Step(16);
    EXPECT_FALSE(endCamera->Enabled());
  }
}

TEST_F(CameraManagerTest, AStageWithoutACameraLeavesThePreviousOneLive) {
  BuildRig();
  LevelManager& manager = LoadWithStageCameras(1);
  // Takes the camera away from the second stage before play starts, so that the switch to Stitch
  // finds no view to raise.
  for (TestTapOperation* operation : manager.GetCurrentFruit()->gameObject.GetComponents<TestTapOperation>())
    if (operation->kind == EOperationType::Stitch) operation->opCamera.Reset();
  manager.StartLevel();
  Tap();
  Step(8);
  Step();
  EXPECT_EQ(Live(), "SliceView");
  EXPECT_EQ(stageViews[EOperationType::Slice]->Priority(), 11);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/meshes/SceneParts.h"
#include "content/operations/BigWormBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/WasteTray.h"
#include "game/operations/grasping/BigWorm.h"
#include "game/operations/grasping/TweezersController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using namespace engine;
using Orvanta::BigWorm;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::WasteTray;
using Orvanta::OperationTools::TweezersController;
using EUseType = TweezersController::EUseType;

// Eighth-second frames; the patient at its place on the table, a camera in front of and above it
// and the tray, the tweezers on their tray and the waste tray away from the patient with one slot.
// The finger works on the horizontal plane through the tweezers.
class BigWormTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.125f;
  static constexpr int FLIGHT = 6;  // frames: 0.5 s and one to spare

  void SetUp() override {
    Log::StartCapture();
    Fruit::RegisterOperation<BigWorm>(EOperationType::BigWorm);
    stagetest::JournalStageEvents(journal);
    LevelManager::OnCameraChange.Add(
        [this](EOperationType, VirtualCamera& c) { journal.push_back("camera " + c.gameObject.name); });
    world.fixedDelta = FRAME;

    camera = &stagetest::AddMainCamera(world, Vec3(0.3f, 2.6f, -3.2f), Vec3(0.3f, 1.0f, -1.2f));

    stagetest::AddToolManager(world, *camera);
    SceneObject& tool = world.CreateObject("Tweezers");
    tool.transform.SetPosition(Vec3(1.5f, 0.9f, -0.5f));
    tweezers = &tool.AddComponent<TweezersController>();

    SceneObject& trayObject = world.CreateObject("WasteTray");
    trayObject.SetActive(false);
    trayObject.transform.SetPosition(WasteTray::START_POSITION);
    trayObject.layer = Orvanta::Constants::WASTETRAY_LAYER;
    trayObject.AddComponent<BoxCollider>().SetSize(Vec3(0.5f, 0.1f, 0.4f));
    tray = &trayObject.AddComponent<WasteTray>();
    tray->dropPoints.push_back(world.CreateObject("Slot", &trayObject).transform);
    trayObject.SetActive(true);

    root = &world.CreateObject("TestPatient");
    root->SetActive(false);
    root->transform.SetPosition(WasteTray::PATIENT_PLACE);
    fruit = &root->AddComponent<Fruit>();
    stage = &root->AddComponent<BigWorm>();
    SceneObject& worm = content::BigWormBuilder::Build(*root, Vec3(0.0f, 0.35f, -0.4f), Euler(-60.0f, 30.0f, 0.0f), {});
    stage->bigWorm = worm.transform;
    stage->opCamera = world.CreateObject("BigWormCamera", root).AddComponent<VirtualCamera>();
    stage->wormPlacementCamera = world.CreateObject("WormPlacementCamera", root).AddComponent<VirtualCamera>();
  }

  void TearDown() override {
    Log::StopCapture();
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
  }

  Transform& Worm() const { return *stage->bigWorm.Get(); }
  Vec2 ScreenOf(Vec3 p) const { return Vec2(camera->WorldToScreenPoint(p)); }
  float Height() const { return tweezers->transform.Position().y; }

  void StartStage() {
    root->SetActive(true);
    world.Step();
    fruit->Init({EOperationType::BigWorm});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(FLIGHT + 3);
  }
  // Presses where the tweezers reach the worm and holds until they have closed on it.
  void GrabWorm() {
    const Vec3 grip(Worm().Position().x, Height(), Worm().Position().z);
    pointer = ScreenOf(grip - tweezers->fingerOffset);
    world.input.PushMouseDown(pointer);
    for (int i = 0; i < 20 && tweezers->GetUseType() != EUseType::BigWormPullOut; ++i) world.Step();
    ASSERT_EQ(tweezers->GetUseType(), EUseType::BigWormPullOut);
  }
  // The finger moved by `step` on the plane through the tweezers, in one frame.
  void MoveFinger(Vec3 step) {
    const Ray ray = camera->ScreenPointToRay(pointer);
    float enter = 0.0f;
    ASSERT_TRUE(Plane(Vec3(0, 1, 0), Vec3(0, Height(), 0)).Raycast(ray, enter));
    pointer = ScreenOf(ray.GetPoint(enter) + step);
    world.input.PushMouseMove(pointer);
    world.Step();
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  World world;
  Camera* camera = nullptr;
  TweezersController* tweezers = nullptr;
  WasteTray* tray = nullptr;
  SceneObject* root = nullptr;
  Fruit* fruit = nullptr;
  BigWorm* stage = nullptr;
  Vec2 pointer{0.0f};
  std::vector<std::string> journal;
};

TEST_F(BigWormTest, ThePullIsMeasuredAlongTheWormsOwnAxisAndOnlyForward) {
  StartStage();
  GrabWorm();
  const Vec3 axis = Worm().TransformDirection(TweezersController::WORM_PULL_DIRECTION);
  struct Case {
    Vec3 step;
    float along;  // how far the worm moves, in units of its pull axis
  };
  const Case cases[] = {
      {Vec3(0.0f, 0.0f, 0.04f), 0.04f},    // forward
      {Vec3(0.0f, 0.0f, -0.05f), 0.0f},    // back: the worm is not pushed in again
      {Vec3(0.06f, 0.0f, 0.0f), 0.0f},     // sideways counts for nothing
      {Vec3(-0.05f, 0.0f, 0.03f), 0.03f},  // only the forward part of a slanted move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step.x << ", " << c.step.z);
    const Vec3 before = Worm().Position();
    MoveFinger(c.step);
    const Vec3 moved = Worm().Position() - before;
    EXPECT_LT(glm::length(moved - axis * c.along), 2e-3f);
  }
  EXPECT_FALSE(stage->IsWormOut());
}

TEST_F(BigWormTest, OnceOutTheViewTurnsToTheTrayWhichComesAndTheDropCompletesTheStage) {
  StartStage();
  ASSERT_EQ(Count("camera BigWormCamera"), 1);
  GrabWorm();
  for (int i = 0; i < 30 && !stage->IsWormOut(); ++i) MoveFinger(Vec3(0.0f, 0.0f, 0.05f));
  ASSERT_TRUE(stage->IsWormOut());
  EXPECT_EQ(Count("camera WormPlacementCamera"), 1);
  EXPECT_EQ(Worm().Owner().GetComponent<Animator>()->CurrentStateName(), "Hold");  // it wriggles in the tweezers
  world.Run(9);                                                                    // the tray comes to the patient
  EXPECT_LT(glm::distance(tray->transform.Position(), WasteTray::FRUIT_POSITION), 1e-3f);
  EXPECT_EQ(Count("complete BigWorm"), 0);
  world.input.PushMouseMove(ScreenOf(tray->transform.Position()));
  world.Run(12);
  EXPECT_EQ(Count("complete BigWorm"), 1);
  EXPECT_EQ(Worm().Parent(), tray->dropPoints.front().Get());
  EXPECT_FALSE(Worm().Owner().GetComponent<Animator>()->Enabled());
  EXPECT_EQ(Count("camera WormPlacementCamera"), 1);  // once, however long the carry
}

TEST_F(BigWormTest, TheWormIsHiddenInALevelWithoutTheStage) {
  root->SetActive(true);
  world.Step();
  fruit->Init({EOperationType::Ultrasound, EOperationType::Stitch});
  EXPECT_FALSE(Worm().Owner().ActiveSelf());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/meshes/SceneParts.h"
#include "content/operations/WormBuilder.h"
#include "content/tools/VacuumTool.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/grasping/Vacuum.h"
#include "game/operations/grasping/VacuumController.h"
#include "game/operations/grasping/Worm.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using namespace engine;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::Vacuum;
using Orvanta::OperationTools::VacuumController;
using Orvanta::OperationTools::Worm;

const Vec3 CENTRE(0.0f, 0.8f, 0.0f);
constexpr float RADIUS = 0.4f;
const Vec3 TRAY(1.5f, 0.9f, 0.5f);

// Eighth-second frames; a camera in front of and above a ball-shaped patient on the fruit layer,
// the vacuum on its tray, and worms lying on the ball's front, far enough apart that the nozzle
// touches one at a time. The stage's start and completion are journalled.
class VacuumTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.125f;
  static constexpr int FLY_IN = 9;  // frames: 1 s and one to spare
  static constexpr int SUCK = 5;    // frames: 0.5 s and one to spare

  void SetUp() override {
    Log::StartCapture();
    Fruit::RegisterOperation<Vacuum>(EOperationType::Vacuum);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;

    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 1.6f, -2.0f), CENTRE);

    stagetest::AddToolManager(world, *camera);

    SceneObject& tool = world.CreateObject("Vacuum");
    tool.SetActive(false);
    tool.transform.SetPosition(TRAY);
    SceneObject& model = content::SceneParts::Child(tool, "Model");
    content::SceneParts::Child(model, "VacuumParticle").SetActive(false);
    content::VacuumTool::Attach(tool);
    tool.SetActive(true);
    vacuumTool = tool.GetComponent<VacuumController>();

    root = &world.CreateObject("TestPatient");
    root->SetActive(false);
    fruit = &root->AddComponent<Fruit>();
    SceneObject& body = world.CreateObject("Body", root);
    body.layer = Orvanta::Constants::FRUIT_LAYER;
    body.transform.SetPosition(CENTRE);
    body.AddComponent<SphereCollider>().SetRadius(RADIUS);
    vacuum = &root->AddComponent<Vacuum>();
  }

  void TearDown() override {
    Log::StopCapture();
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
  }

  // A worm on the ball's front at height `y` and sideways `x`.
  SceneObject& AddWorm(float x, float y) {
    const Vec3 offset(x, y, -std::sqrt(RADIUS * RADIUS - x * x - y * y));
    SceneObject& worm =
        content::WormBuilder::Build(*root, ("Worm" + std::to_string(vacuum->vacuumObjects.size())).c_str(),
                                    CENTRE + offset, offset, Vec3(1.0f, 0.0f, 0.0f), Color(0.5f, 0.9f, 0.3f, 1.0f));
    vacuum->vacuumObjects.push_back(&worm);
    return worm;
  }

  void StartStage() {
    root->SetActive(true);
    world.Step();
    fruit->Init({EOperationType::Vacuum});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(FLY_IN);
  }

  // The nozzle put straight onto a point, as if steered there.
  void NozzleAt(Vec3 p) {
    vacuumTool->transform.SetPosition(p);
    world.Step();
  }

  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  World world;
  Camera* camera = nullptr;
  VacuumController* vacuumTool = nullptr;
  SceneObject* root = nullptr;
  Fruit* fruit = nullptr;
  Vacuum* vacuum = nullptr;
  std::vector<std::string> journal;
};

TEST_F(VacuumTest, TheVacuumFliesInAndTheStageStarts) {
  AddWorm(0.0f, -0.1f);
  StartStage();
  EXPECT_EQ(journal, std::vector<std::string>{"start Vacuum"});
  EXPECT_TRUE(vacuumTool->IsActive());
  EXPECT_TRUE(vacuum->IsStarted());
  EXPECT_EQ(vacuumTool->Owner(), vacuum);
}

TEST_F(VacuumTest, WormsStartWrigglingWithinASecondEachAtItsOwnSpeedAndSide) {
  Random::Seed(7);
  std::vector<SceneObject*> worms;
  for (int i = 0; i < 8; ++i) worms.push_back(&AddWorm(-0.28f + 0.08f * static_cast<float>(i), -0.25f));
  root->SetActive(true);
  world.Step();
  for (SceneObject* worm : worms) EXPECT_FALSE(worm->GetComponent<Animator>()->Enabled());  // still, until its moment
  world.Run(10);
  int mirrored = 0;
  for (SceneObject* worm : worms) {
    const Animator& animator = *worm->GetComponent<Animator>();
    EXPECT_TRUE(animator.Enabled());
    EXPECT_GE(animator.GetFloat(Worm::ANIM_SPEED), Worm::MIN_ANIM_SPEED);
    EXPECT_LE(animator.GetFloat(Worm::ANIM_SPEED), Worm::MAX_ANIM_SPEED);
    mirrored += animator.GetBool(Worm::MIRROR) ? 1 : 0;
  }
  EXPECT_GT(mirrored, 0);  // both sides show among eight worms
  EXPECT_LT(mirrored, 8);
}

TEST_F(VacuumTest, AWormCountsOnceEvenWhenTwoOfItsCollidersTouchInOneStep) {
  SceneObject& worm = AddWorm(-0.2f, -0.1f);
  AddWorm(0.2f, -0.1f);
  worm.AddComponent<SphereCollider>().SetRadius(0.02f);  // a second collider on the same worm
  StartStage();
  NozzleAt(worm.transform.Position());
  EXPECT_EQ(vacuum->SuckingCount(), 1);
  // and a second report of the same worm in the same frame changes nothing
  vacuumTool->PullObject(worm);
  EXPECT_EQ(vacuum->SuckingCount(), 1);
  world.Run(SUCK);
  EXPECT_EQ(vacuum->vacuumObjects.size(), 1u);
  EXPECT_FALSE(worm.ActiveSelf());
  EXPECT_EQ(Count("complete Vacuum"), 0);
}

TEST_F(VacuumTest, TheLastWormsCompleteTheStageOnceWhenCaughtTogether) {
  SceneObject& left = AddWorm(-0.03f, -0.1f);
  SceneObject& right = AddWorm(0.03f, -0.1f);
  StartStage();
  NozzleAt((left.transform.Position() + right.transform.Position()) * 0.5f);
  vacuumTool->PullObject(right);  // a second trigger of the same frame
  EXPECT_EQ(vacuum->SuckingCount(), 2);
  world.Run(1);
  EXPECT_EQ(Count("complete Vacuum"), 0);  // the stage waits for the last worm to shrink away
  world.Run(SUCK);
  EXPECT_EQ(Count("complete Vacuum"), 1);
  EXPECT_TRUE(vacuum->vacuumObjects.empty());
  EXPECT_FALSE(vacuumTool->IsActive());
}

TEST_F(VacuumTest, ATaggedObjectNotAmongTheWormsIsCaughtButDoesNotCount) {
  AddWorm(-0.2f, -0.1f);
  SceneObject& stray = content::WormBuilder::Build(*root, "Stray", CENTRE + Vec3(0.2f, -0.1f, -0.33f), Vec3(0, 0, -1),
                                                   Vec3(1, 0, 0), Color(1.0f));
  StartStage();
  NozzleAt(stray.transform.Position());
  EXPECT_FALSE(stray.GetComponent<CapsuleCollider>()->Enabled());  // caught: it cannot be caught again
  EXPECT_EQ(vacuum->SuckingCount(), 0);
  world.Run(SUCK);
  EXPECT_EQ(vacuum->vacuumObjects.size(), 1u);
  EXPECT_TRUE(stray.ActiveSelf());
  EXPECT_EQ(Count("complete Vacuum"), 0);
}

TEST_F(VacuumTest, WormsHideUntilTheirStageAndNeverShowInALevelWithoutIt) {
  SceneObject& worm = AddWorm(0.0f, -0.1f);
  root->SetActive(true);
  world.Step();
  fruit->Init({EOperationType::Slice, EOperationType::Stitch});
  EXPECT_FALSE(worm.ActiveSelf());
  fruit->Init({EOperationType::Vacuum});
  EXPECT_TRUE(worm.ActiveSelf());  // the first stage shows them
}

TEST_F(VacuumTest, APressAboveAWormPutsTheNozzleOnItAndSucksItIn) {
  SceneObject& worm = AddWorm(0.0f, -0.15f);
  StartStage();
  const Vec3 target = worm.transform.Position();
  const Vec3 screen = camera->WorldToScreenPoint(target);
  world.input.PushMouseDown(Vec2(screen.x, screen.y - vacuumTool->fingerOffsetPixels));
  world.Step();
  world.Run(6);
  EXPECT_LT(glm::distance(vacuumTool->transform.Position(), target), 0.12f);
  world.Run(SUCK);
  EXPECT_EQ(Count("complete Vacuum"), 1);
}

}  // namespace

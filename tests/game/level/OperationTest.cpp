/*
 * Drives one operation on one patient by hand: the tests call Prepare and Init themselves or raise
 * the static level-start event, then compare the operation's animation lists, its flags and the
 * requests that reached the face probe. SetUp takes a new patient from the TestBerry prefab for
 * each test and counts camera events in the fixture. Pointer input reaches the stage through
 * TestTapOperation::Update, which ignores it until the operation is initialised, so a tap only
 * counts after Init or a level start.
 */
#include <set>
#include <utility>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "tests/game/level/FaceProbe.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/game/level/TestTapOperation.h"

using namespace Orvanta;

namespace {

// One patient and its Slice operation, without a level manager.
class OperationTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    // BuildPatient leaves its root switched off, so the copy is switched on here before a test
    // uses it.
    engine::SceneObject& copy = world->Instantiate("Fruits/TestBerry");
    copy.SetActive(true);
    fruit = copy.GetComponent<Fruit>();
    // The patient carries two TestTapOperations, Slice added before Stitch, so index 0 relies on
    // that order.
    operation = copy.GetComponents<TestTapOperation>()[0];
    face = copy.GetComponentInChildren<FaceProbe>();
    // The event is static while the handler captures this fixture, so the subscription must not be
    // raised once the test is over.
    LevelManager::OnCameraChange.Add([this](EOperationType, engine::VirtualCamera&) { ++cameraChanges; });
  }
  // Call this before Init, which is where the camera event is raised; while opCamera is unset,
  // Init raises none.
  void GiveCamera() {
    operation->opCamera = world->CreateObject("Camera", &fruit->gameObject).AddComponent<engine::VirtualCamera>();
  }

  Fruit* fruit = nullptr;
  TestTapOperation* operation = nullptr;
  FaceProbe* face = nullptr;
  int cameraChanges = 0;
};

// Whole lists are compared because the arm defaults hold the Idle 1 entry twice, which a set would
// hide. If Init appended again after Prepare, the sizes would be 4, 4 and 6 instead of 2, 2 and 3.
TEST_F(OperationTest, PrepareThenInitAppendsTheDefaultAnimationsOnce) {
  operation->Prepare(*fruit);
  operation->Init(*fruit);
  EXPECT_EQ(operation->StartFaceAnimations(),
            (std::vector<SFaceAnim>{{EFaceAnimName::Idle, 1}, {EFaceAnimName::Idle, 2}}));
  EXPECT_EQ(operation->EndFaceAnimations(),
            (std::vector<SFaceAnim>{{EFaceAnimName::HearthEye, 0}, {EFaceAnimName::Idle, 0}}));
  EXPECT_EQ(operation->StartArmAnimations(), (std::vector<SArmAnim>{{EArmAnimName::Idle, 0, EArmAnimName::Idle, 0},
                                                                    {EArmAnimName::Idle, 1, EArmAnimName::Idle, 1},
                                                                    {EArmAnimName::Idle, 1, EArmAnimName::Idle, 1}}));
}

// With no Prepare before it, the first Init has to add the defaults itself and the second has to
// leave them alone.
TEST_F(OperationTest, InitOfAStageNeverPreparedAppendsTheDefaultsOnce) {
  operation->Init(*fruit);
  operation->Init(*fruit);
  EXPECT_EQ(operation->StartFaceAnimations().size(), 2u);
  EXPECT_EQ(operation->EndFaceAnimations().size(), 2u);
  EXPECT_EQ(operation->StartArmAnimations().size(), 3u);
  EXPECT_TRUE(operation->IsInitialized());
}

TEST_F(OperationTest, CallingInitTwiceSwitchesTheCameraOnce) {
  GiveCamera();
  operation->Init(*fruit);
  operation->Init(*fruit);
  EXPECT_EQ(cameraChanges, 1);
}

TEST_F(OperationTest, AnOperationWithoutACameraRaisesNoCameraEvent) {
  operation->Init(*fruit);
  EXPECT_EQ(cameraChanges, 0);
}

TEST_F(OperationTest, TheProgressAndEndArmListsStayEmpty) {
  operation->Prepare(*fruit);
  // Counted after Prepare, so that requests made while preparing cannot be mistaken for ones made
  // by the two calls below.
  const size_t arms = face->arms.size();
  operation->PlayProgressArmAnimation();
  operation->PlayEndArmAnimation();
  EXPECT_EQ(face->arms.size(), arms);
  EXPECT_TRUE(operation->ProgressArmAnimations().empty());
  EXPECT_TRUE(operation->EndArmAnimations().empty());
}

TEST_F(OperationTest, FaceAnimationsAreDrawnFromTheirLists) {
  engine::Random::Seed(7);
  operation->Prepare(*fruit);
  using Drawn = std::set<std::pair<EFaceAnimName, float>>;
  Operation* const played = operation;
  const FaceProbe* const probe = face;
  const auto draw = [played, probe](void (Operation::*play)()) {
    Drawn drawn;
    // The draw is random, so one call proves little; 64 calls gather the distinct entries, and the
    // fixed seed makes them the same on each run.
    for (int i = 0; i < 64; ++i) {
      (played->*play)();
      drawn.insert({probe->faces.back().animName, probe->faces.back().animNumber});
    }
    return drawn;
  };
  EXPECT_EQ(draw(&Operation::PlayStartFaceAnimation),
            (Drawn{{EFaceAnimName::Idle, 1.0f}, {EFaceAnimName::Idle, 2.0f}}));
  EXPECT_EQ(draw(&Operation::PlayEndFaceAnimation),
            (Drawn{{EFaceAnimName::HearthEye, 0.0f}, {EFaceAnimName::Idle, 0.0f}}));
  // The single entry comes from TestTapOperation::Rules, so the set can hold nothing but Fear.
  EXPECT_EQ(draw(&Operation::PlayProgressFaceAnimation), (Drawn{{EFaceAnimName::Fear, 0.0f}}));
}

TEST_F(OperationTest, AProgressAnimationByIndexPlaysThatEntryAndIgnoresOthers) {
  operation->Prepare(*fruit);
  const size_t faces = face->faces.size();
  operation->PlayProgressFaceAnimation(0);
  ASSERT_EQ(face->faces.size(), faces + 1);
  EXPECT_EQ(face->faces.back(), (SFaceAnim{EFaceAnimName::Fear, 0}));
  // The list has one entry: 1 is just past its end and -1 just before its start. Neither may reach
  // the probe, so the count stays at one more than before.
  operation->PlayProgressFaceAnimation(1);
  operation->PlayProgressFaceAnimation(-1);
  EXPECT_EQ(face->faces.size(), faces + 1);
}

TEST_F(OperationTest, APreparedStageInitialisesWhenTheLevelStarts) {
  operation->Prepare(*fruit);
  EXPECT_FALSE(operation->IsInitialized());
  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_TRUE(operation->IsInitialized());
}

TEST_F(OperationTest, CompleteClearsTheFlagsAndStopsWaitingForTheLevelStart) {
  operation->Prepare(*fruit);
  LevelManager::OnLevelStartEvent.Raise();
  // The press sets isStarted and the release calls Complete; both need the level start raised
  // above.
  Tap();
  EXPECT_FALSE(operation->IsPrepared());
  EXPECT_FALSE(operation->IsInitialized());
  EXPECT_FALSE(operation->IsStarted());
  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_FALSE(operation->IsInitialized()) << "a completed stage does not start again";
}

// A level start raised while the patient is hidden does not initialise the stage, but it must not
// use up the waiting either: the second raise still has to find it.
TEST_F(OperationTest, AStageHiddenWhileWaitingStartsOnlyOnceShownAgain) {
  operation->Prepare(*fruit);
  fruit->gameObject.SetActive(false);
  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_FALSE(operation->IsInitialized());
  fruit->gameObject.SetActive(true);
  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_TRUE(operation->IsInitialized());
}

}  // namespace

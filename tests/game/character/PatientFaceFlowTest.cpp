#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "game/character/FruitFace.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "tests/game/character/CharacterPatients.h"
#include "tests/game/character/CharacterRig.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;
using Expression = FruitFace::EFaceExpression;
using Lines = std::vector<std::string>;

namespace {

const Lines START_FACE_1 = {"trigger ChangeState=1", "float IdleNumber=1", "trigger Idle=1"};
const Lines START_FACE_2 = {"trigger ChangeState=1", "float IdleNumber=2", "trigger Idle=1"};
const Lines PROGRESS_FACE = {"trigger ChangeState=1", "float FearNumber=0", "trigger Fear=1"};
const Lines END_FACE_HEART = {"trigger ChangeState=1", "float HearthEyeNumber=0", "trigger HearthEye=1"};
const Lines END_FACE_IDLE = {"trigger ChangeState=1", "float IdleNumber=0", "trigger Idle=1"};
const Lines START_ARM_0 = {"float IdleNumber=0", "trigger Idle=1"};
const Lines START_ARM_1 = {"float IdleNumber=1", "trigger Idle=1"};

// The level flow with patients whose face and arms are real: the operations' calls reach the face
// animator, the arm animators and the mouth.
class PatientFaceFlowTest : public LevelWorld {
 protected:
  static constexpr int ONE_SECOND = 8;

  void SetUp() override {
    LevelWorld::SetUp();
    RegisterCharacterPatients(*world);
  }

  void Find(Fruit& patient) {
    fruit = &patient;
    faceAnimator = patient.gameObject.FindDeep("Face")->GetComponent<engine::Animator>();
    leftArm = patient.gameObject.FindDeep("ArmL")->GetComponent<engine::Animator>();
    rightArm = patient.gameObject.FindDeep("ArmR")->GetComponent<engine::Animator>();
    face = patient.gameObject.GetComponentInChildren<FruitFace>();
  }
  // What each animator was asked since the last call.
  Lines TakeFace() { return Take(*faceAnimator); }
  Lines TakeLeftArm() { return Take(*leftArm); }
  Lines TakeRightArm() { return Take(*rightArm); }
  static Lines Take(engine::Animator& animator) {
    Lines lines = CharacterRig::Writes(animator);
    animator.ClearParameterLog();
    return lines;
  }
  static bool OneOf(const Lines& lines, const std::vector<Lines>& choices) {
    return std::find(choices.begin(), choices.end(), lines) != choices.end();
  }
  // The state shows only with a controller that has one per animation (the game's face asset).
  void ExpectFaceState(const std::string& state) {
    if (faceAnimator->Controller()->FindState(state) < 0) return;
    EXPECT_EQ(faceAnimator->CurrentStateName(), state);
  }
  void Press() {
    world->input.PushMouseDown(engine::Vec2(540.0f, 960.0f));
    Step();
  }
  void Release() {
    world->input.PushMouseUp(engine::Vec2(540.0f, 960.0f));
    Step();
  }

  Fruit* fruit = nullptr;
  engine::Animator* faceAnimator = nullptr;
  engine::Animator* leftArm = nullptr;
  engine::Animator* rightArm = nullptr;
  FruitFace* face = nullptr;
};

TEST_F(PatientFaceFlowTest, TheFaceAndArmsReactToTheStartTheWorkAndTheEndOfEachStage) {
  SavedLevel(1);  // Level2: TestPlum, Slice then Stitch
  LevelManager& manager = BuildManager();

  // Load: the first stage is prepared with a calm face and calm arms; the mouth is sad.
  manager.LoadLevel();
  Find(*manager.GetCurrentFruit());
  const Lines startFace = TakeFace();
  EXPECT_TRUE(OneOf(startFace, {START_FACE_1, START_FACE_2})) << ::testing::PrintToString(startFace);
  const Lines leftArmLines = TakeLeftArm();
  EXPECT_TRUE(OneOf(leftArmLines, {START_ARM_0, START_ARM_1})) << ::testing::PrintToString(leftArmLines);
  EXPECT_EQ(TakeRightArm(), leftArmLines) << "both arms play the same entry";
  Step();
  ExpectFaceState(startFace == START_FACE_1 ? "Idle1" : "Idle2");
  EXPECT_EQ(face->currentExpression.faceExpression, Expression::Sad);
  EXPECT_EQ(face->mouthSkinnedMesh->GetBlendShapeWeight(0), 80.0f);

  // Start: the prepared stage plays no new animation; the mouth opens in surprise.
  manager.StartLevel();
  Step(ONE_SECOND);
  EXPECT_EQ(TakeFace(), Lines{});
  EXPECT_EQ(TakeLeftArm(), Lines{});
  EXPECT_EQ(face->currentExpression.faceExpression, Expression::Surprised);
  EXPECT_EQ(face->mouthSkinnedMesh->GetBlendShapeWeight(2), 100.0f);

  // Work: the tool touches down, the face is afraid; the arms have no progress animation.
  Press();
  EXPECT_EQ(TakeFace(), PROGRESS_FACE);
  EXPECT_EQ(TakeLeftArm(), Lines{});
  Step();
  ExpectFaceState("Fear");

  // End of the first stage: the mouth turns confused; a second later the next stage starts calm.
  Release();
  EXPECT_EQ(face->currentExpression.faceExpression, Expression::Confused);
  Step(ONE_SECOND + 1);
  EXPECT_EQ(fruit->GetCurrentOperationNumber(), 1);
  EXPECT_TRUE(OneOf(TakeFace(), {START_FACE_1, START_FACE_2}));
  EXPECT_TRUE(OneOf(TakeLeftArm(), {START_ARM_0, START_ARM_1}));
  EXPECT_EQ(face->mouthSkinnedMesh->GetBlendShapeWeight(2), 40.0f);

  // The last stage: afraid while working, then the end face, a happy mouth and a larger patient.
  Press();
  EXPECT_EQ(TakeFace(), PROGRESS_FACE);
  Release();
  const Lines endFace = TakeFace();
  EXPECT_TRUE(OneOf(endFace, {END_FACE_HEART, END_FACE_IDLE})) << ::testing::PrintToString(endFace);
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::End);
  Step(ONE_SECOND);
  ExpectFaceState(endFace == END_FACE_HEART ? "HearthEye" : "Idle");
  EXPECT_EQ(face->currentExpression.faceExpression, Expression::Happy);
  EXPECT_EQ(face->mouthSkinnedMesh->GetBlendShapeWeight(1), 100.0f);
  EXPECT_EQ(face->mouthSkinnedMesh->GetBlendShapeWeight(2), 0.0f) << "the happy mouth is the newest tween";
  EXPECT_FLOAT_EQ(face->skinnedMeshesRoot->LocalScale().y, 1.5f);
}

TEST_F(PatientFaceFlowTest, APatientWithGlassesOpensItsEyesAndLooksCalmWhenTheLevelStarts) {
  engine::SceneObject& copy = world->Instantiate("Fruits/TestGlasses");
  copy.SetActive(true);
  Find(*copy.GetComponent<Fruit>());
  engine::SceneObject& leftEye = *copy.FindDeep("EyeL")->FindChild("Open");
  engine::SceneObject& rightEye = *copy.FindDeep("EyeR")->FindChild("Open");
  EXPECT_FALSE(leftEye.ActiveSelf()) << "the eyes stay closed behind the glasses";
  EXPECT_FALSE(rightEye.ActiveSelf());

  fruit->Init({EOperationType::Slice});
  TakeFace();
  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_TRUE(leftEye.ActiveSelf());
  EXPECT_TRUE(rightEye.ActiveSelf());
  EXPECT_TRUE(OneOf(TakeFace(), {START_FACE_1, START_FACE_2}));
}

}  // namespace

/*
 * Checks the face and arm controllers in two ways: some tests read the loaded controller data,
 * others drive a built Tomato and look at the state or pose that follows. The world and the
 * patient are static and shared by a suite, so what one test leaves playing is where the next one
 * begins. A driving test sets parameters on an animator, lets the world run, and only then reads
 * the animator or the object tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/patients/PatientBuilder.h"
#include "engine/animation/AnimationClipBinding.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace {

using content::PatientBuilder;
using engine::AnimatorController;
using engine::EAnimatorParameterKind;
using engine::Resources;

// Each entry does triple duty: it is a state name, a trigger name and, with "Number" appended, a
// float parameter name. "Fear" therefore asks the controller for the state Fear, the trigger Fear
// and the float FearNumber.
const char* const FACE_ANIMATIONS[] = {"Idle",     "Fear",  "Pain",    "Unconscious", "Sleeping", "Angry",
                                       "Reckless", "Fever", "Tearful", "Scream",      "Relaxed",  "HearthEye"};
const char* const ARM_ANIMATIONS[] = {"Idle", "Dance", "Fear"};

std::shared_ptr<AnimatorController> Load(const std::string& path) {
  return AnimatorController::FromJson(Resources::Read(path));
}

// One tomato for the whole suite: each test starts by playing the animation it looks at.
class PatientAnimation : public testing::Test {
 protected:
  // The asset root has to be set before anything is loaded by a relative path, here and in Load.
  // The one step means no test meets a world that has never been stepped.
  static void SetUpTestSuite() {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    world = std::make_unique<engine::World>();
    patient = PatientBuilder::Build(*world, "Tomato");
    world->Step();
  }
  // The patient's handles are dropped first, while the world that holds its objects still exists.
  static void TearDownTestSuite() {
    patient = {};
    world.reset();
    Resources::SetRoot("");
  }
  static std::unique_ptr<engine::World> world;
  static content::PatientParts patient;

  // Plays a face animation as the face handler does: the common trigger, the variant, the trigger.
  static void PlayFace(engine::Animator& animator, const std::string& name, float number) {
    // These calls only set parameters. The caller has to step or run the world before it reads the
    // new state.
    animator.SetTrigger("ChangeState");
    animator.SetFloat(name + "Number", number);
    animator.SetTrigger(name);
  }
  // Reads the object's own flag, whatever its parents' flags are. The path counts from the
  // patient's root and has to name an existing object.
  static bool Active(const std::string& path) { return patient.root->transform.Find(path)->Owner().ActiveSelf(); }
};
std::unique_ptr<engine::World> PatientAnimation::world;
content::PatientParts PatientAnimation::patient;

TEST_F(PatientAnimation, TheFaceControllerHasAStateAndParametersForEachAnimation) {
  const auto face = Load(PatientBuilder::FACE_CONTROLLER);
  ASSERT_NE(face->FindParameter("ChangeState"), nullptr);
  EXPECT_EQ(face->FindParameter("ChangeState")->kind, EAnimatorParameterKind::Trigger);
  for (const char* name : FACE_ANIMATIONS) {
    EXPECT_GE(face->FindState(name), 0) << name;
    // An ASSERT, because the next line dereferences the pointer; the plain EXPECT above lets the
    // loop go on.
    ASSERT_NE(face->FindParameter(name), nullptr) << name;
    EXPECT_EQ(face->FindParameter(name)->kind, EAnimatorParameterKind::Trigger) << name;
    ASSERT_NE(face->FindParameter(std::string(name) + "Number"), nullptr) << name;
    EXPECT_EQ(face->FindParameter(std::string(name) + "Number")->kind, EAnimatorParameterKind::Float) << name;
  }
  // DefaultState is an index into States(), not a name, hence the lookup.
  EXPECT_EQ(face->States()[static_cast<std::size_t>(face->DefaultState())].name, "Idle");
}

TEST_F(PatientAnimation, TheArmControllerHasAStateAndParametersForEachAnimation) {
  const auto arms = Load(PatientBuilder::ARM_CONTROLLER);
  for (const char* name : ARM_ANIMATIONS) {
    EXPECT_GE(arms->FindState(name), 0) << name;
    ASSERT_NE(arms->FindParameter(name), nullptr) << name;
    ASSERT_NE(arms->FindParameter(std::string(name) + "Number"), nullptr) << name;
  }
}

// One row: playing `name` with the variant `number` must end in `state`.
struct FaceCase {
  const char* name;
  float number;
  const char* state;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case as "Idle 7 ->
// Idle2" instead of as raw bytes.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name << " " << c.number << " -> " << c.state; }

// The set-up and tear-down are inherited and run again for this suite, so its cases share a newly
// built patient of their own.
class FaceStates : public PatientAnimation, public testing::WithParamInterface<FaceCase> {};

TEST_P(FaceStates, TheTriggerAndVariantChooseTheState) {
  const FaceCase& c = GetParam();
  PlayFace(*patient.faceAnimator, c.name, c.number);
  // A single step must be enough for the transition to be taken.
  world->Step();
  EXPECT_EQ(patient.faceAnimator->CurrentStateName(), c.state);
}

// Idle 0, 1 and 2 each have a state of their own. Idle 7 lies past the last variant and must land
// in Idle2, so a number that is too large picks the highest variant.
INSTANTIATE_TEST_SUITE_P(Cases, FaceStates,
                         testing::Values(FaceCase{"Idle", 0, "Idle"}, FaceCase{"Idle", 1, "Idle1"},
                                         FaceCase{"Idle", 2, "Idle2"}, FaceCase{"Idle", 7, "Idle2"},
                                         FaceCase{"Fear", 0, "Fear"}, FaceCase{"Scream", 0, "Scream"},
                                         FaceCase{"HearthEye", 0, "HearthEye"}, FaceCase{"Tearful", 0, "Tearful"}));

TEST_F(PatientAnimation, HeartEyesShowHeartsInsteadOfPupilsUntilTheNextAnimation) {
  PlayFace(*patient.faceAnimator, "HearthEye", 0);
  world->Run(2);
  // The left eye is looked at while the hearts show and the right eye after they are gone, so both
  // eyes take part.
  EXPECT_TRUE(Active("Model/Face/EyeL/Open/Ball/White/Heart"));
  EXPECT_FALSE(patient.leftPupil->ActiveSelf());
  PlayFace(*patient.faceAnimator, "Idle", 1);
  world->Run(2);
  EXPECT_FALSE(Active("Model/Face/EyeR/Open/Ball/White/Heart"));
  EXPECT_TRUE(patient.rightPupil->ActiveSelf());
}

TEST_F(PatientAnimation, TearsRunOnlyWhileTearful) {
  PlayFace(*patient.faceAnimator, "Tearful", 0);
  world->Run(2);
  EXPECT_TRUE(Active("Model/Face/EyeL/Tear"));
  // Angry follows directly, so the tear has to go on a change to another mood and not just on a
  // return to Idle.
  PlayFace(*patient.faceAnimator, "Angry", 0);
  world->Run(2);
  EXPECT_FALSE(Active("Model/Face/EyeL/Tear"));
}

TEST_F(PatientAnimation, TheFaceAnimationsLeaveTheExpressionShapesToTheMouth) {
  // Shapes 0..2 belong to the mouth's expressions; a face animation may only touch the others.
  const auto face = Load(PatientBuilder::FACE_CONTROLLER);
  for (const engine::AnimatorState& state : face->States())
    for (const engine::AnimationTrack& track : state.clip->tracks)
      if (track.property == engine::EAnimatedProperty::BlendShape) {
        for (const char* expression : {"Sad", "Happy", "Surprised"}) EXPECT_NE(track.name, expression) << state.name;
      }
}

TEST_F(PatientAnimation, ClosingTheEyesIsNotUndoneByTheFace) {
  // The face handler hides the open eyes; no face animation writes their active flag.
  const auto face = Load(PatientBuilder::FACE_CONTROLLER);
  // Track paths count from the face, the object that carries the animator, so "EyeL/Open" here is
  // "Model/Face/EyeL/Open" in the patient's tree.
  for (const engine::AnimatorState& state : face->States())
    for (const engine::AnimationTrack& track : state.clip->tracks)
      EXPECT_FALSE(track.property == engine::EAnimatedProperty::Active &&
                   (track.path == "EyeL/Open" || track.path == "EyeR/Open"))
          << state.name;
}

TEST_F(PatientAnimation, BothArmsPlayAsMirrorImages) {
  const content::PatientParts& parts = patient;
  // Both arms get their trigger before the world runs. Started in different steps they would be
  // out of phase, and the comparison below would fail.
  for (engine::Animator* arm : {parts.leftArmAnimator.Get(), parts.rightArmAnimator.Get()}) {
    arm->SetFloat("DanceNumber", 0.0f);
    arm->SetTrigger("Dance");
  }
  world->Run(12);
  EXPECT_EQ(parts.leftArmAnimator->CurrentStateName(), "Dance");
  EXPECT_EQ(parts.rightArmAnimator->CurrentStateName(), "Dance");
  const engine::Transform& left = *parts.leftArm->transform.Find("Swing/Arm");
  const engine::Transform& right = *parts.rightArm->transform.Find("Swing/Arm");
  // The same local point, 0.2 along x, is taken on both arms, so the mirroring has to come from
  // the transforms. Negating x is enough because the patient is centred on x = 0: a left hand at x
  // = 0.6 needs a right hand at -0.6, within 0.001.
  const engine::Vec3 leftHand = left.TransformPoint(engine::Vec3(0.2f, 0.0f, 0.0f));
  const engine::Vec3 rightHand = right.TransformPoint(engine::Vec3(0.2f, 0.0f, 0.0f));
  EXPECT_NEAR(leftHand.x, -rightHand.x, 1e-3f);
  EXPECT_NEAR(leftHand.y, rightHand.y, 1e-3f);
  EXPECT_NEAR(leftHand.z, rightHand.z, 1e-3f);
  EXPECT_GT(leftHand.x, parts.leftArm->transform.Position().x);  // each hand is out on its own side
}

}  // namespace

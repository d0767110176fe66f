/*
 * Checks how face requests become animator parameters, mostly by comparing the animator's
 * parameter journal line by line. The fixture's tests use a built controller without clips, so
 * they see what the handler writes but not what plays. They also cover how the handler finds its
 * animator, the eyes it hides and shows, and its subscription to a patient. The two asset tests at
 * the end load the project's face controller, step the world and look at the state reached; they
 * are skipped when that file is absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/character/FaceExpressionHandler.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "tests/game/character/CharacterRig.h"

using namespace Orvanta;
using Lines = std::vector<std::string>;

namespace {

// A face on its own: an animator with the face's parameters and the handler beside it.
class FaceExpressionHandlerTest : public ::testing::Test {
 protected:
  // The animator is added before the handler, because the handler looks for it when it is enabled.
  // In the other order the first request of each test would be dropped.
  void SetUp() override {
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    world.fixedDelta = 0.125f;
    face = &world.CreateObject("Face");
    animator = &face->AddComponent<engine::Animator>();
    animator->SetController(CharacterRig::BuiltFaceController());
    handler = &face->AddComponent<FaceExpressionHandler>();
  }
  // LevelManager's events are static and outlive the fixture's world, so they are emptied here to
  // keep subscriptions from reaching the next test.
  void TearDown() override {
    engine::Log::StopCapture();
    LevelManager::ClearStaticEvents();
  }

  // Returns the text of each captured line above Debug level, so a warning about an undeclared
  // parameter counts as well as an error.
  static Lines Errors() {
    Lines lines;
    for (const engine::LogLine& line : engine::Log::Captured())
      if (line.level != engine::ELogLevel::Debug) lines.push_back(line.text);
    return lines;
  }

  engine::World world;
  engine::SceneObject* face = nullptr;
  engine::Animator* animator = nullptr;
  FaceExpressionHandler* handler = nullptr;
};

// Compares the whole journal, so order matters: the variant number must already be written when
// the trigger that selects the animation is set. The variant 2.5 is not a whole number, which
// shows that it arrives unrounded; the journal prints it without trailing zeros.
TEST_F(FaceExpressionHandlerTest, EachAnimationSetsChangeStateThenItsVariantThenItsTrigger) {
  const struct {
    EFaceAnimName name;
    const char* number;
    const char* trigger;
  } cases[] = {
      {EFaceAnimName::Idle, "IdleNumber", "Idle"},
      {EFaceAnimName::Fear, "FearNumber", "Fear"},
      {EFaceAnimName::Pain, "PainNumber", "Pain"},
      {EFaceAnimName::Unconscious, "UnconsciousNumber", "Unconscious"},
      {EFaceAnimName::Sleeping, "SleepingNumber", "Sleeping"},
      {EFaceAnimName::Angry, "AngryNumber", "Angry"},
      {EFaceAnimName::Reckless, "RecklessNumber", "Reckless"},
      {EFaceAnimName::Fever, "FeverNumber", "Fever"},
      {EFaceAnimName::Tearful, "TearfulNumber", "Tearful"},
      {EFaceAnimName::Scream, "ScreamNumber", "Scream"},
      {EFaceAnimName::Relaxed, "RelaxedNumber", "Relaxed"},
      {EFaceAnimName::HearthEye, "HearthEyeNumber", "HearthEye"},
  };
  for (const auto& c : cases) {
    animator->SetController(CharacterRig::BuiltFaceController());  // no trigger left from the case before
    animator->ClearParameterLog();
    handler->SetAnimation({c.name, 2.5f});
    EXPECT_EQ(CharacterRig::Writes(*animator),
              (Lines{"trigger ChangeState=1", std::string("float ") + c.number + "=2.5",
                     std::string("trigger ") + c.trigger + "=1"}))
        << ToString(c.name);
  }
  EXPECT_EQ(Errors(), Lines{}) << "every parameter is one the face declares";
}

// ChangeState is written before the name is examined, so it appears even when no animation
// follows. The values 42 and -1 lie outside the named ones and must show up in the message as
// plain numbers.
TEST_F(FaceExpressionHandlerTest, NoneOrAnUnknownNameSetsOnlyChangeStateAndLogsTheError) {
  const struct {
    EFaceAnimName name;
    const char* line;
  } cases[] = {
      {EFaceAnimName::None, "This animation does not exist yet!!! Animation Name: None"},
      {static_cast<EFaceAnimName>(42), "This animation does not exist yet!!! Animation Name: 42"},
      {static_cast<EFaceAnimName>(-1), "This animation does not exist yet!!! Animation Name: -1"},
  };
  for (const auto& c : cases) {
    animator->ClearParameterLog();
    // Cleared for each case, so that exactly one line, the one from this request, is expected
    // below.
    engine::Log::ClearCaptured();
    handler->SetAnimation({c.name, 1.0f});
    EXPECT_EQ(CharacterRig::Writes(*animator), Lines{"trigger ChangeState=1"}) << c.line;
    // An assertion and not an expectation, because the next lines read element 0.
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(engine::Log::Captured()[0].level, engine::ELogLevel::Error);
    EXPECT_EQ(engine::Log::Captured()[0].text, c.line);
  }
}

// No frame runs between the requests, so Idle's trigger is still set when HearthEye is asked for.
// Were it left set, the animator could take either of the two. The reset is written after
// ChangeState and before the new variant.
TEST_F(FaceExpressionHandlerTest, ALaterRequestWithdrawsTheTriggerOfOneNotPlayedYet) {
  handler->SetAnimation({EFaceAnimName::Idle, 1.0f});
  animator->ClearParameterLog();
  handler->SetAnimation({EFaceAnimName::HearthEye, 0.0f});
  EXPECT_EQ(CharacterRig::Writes(*animator),
            (Lines{"trigger ChangeState=1", "trigger Idle=0", "float HearthEyeNumber=0", "trigger HearthEye=1"}));

  animator->ClearParameterLog();
  handler->SetAnimation({EFaceAnimName::HearthEye, 1.0f});  // the same animation again needs no reset
  EXPECT_EQ(CharacterRig::Writes(*animator),
            (Lines{"trigger ChangeState=1", "float HearthEyeNumber=1", "trigger HearthEye=1"}));
}

// The handler keeps the animator it found. A request that finds it gone only looks for a new one
// and returns, so Fear writes nothing, not even ChangeState, while Pain uses the replacement.
TEST_F(FaceExpressionHandlerTest, TheFirstRequestAfterTheAnimatorWasLostIsDroppedAndTheNextPlays) {
  world.DestroyImmediate(*animator);
  engine::Animator& replacement = face->AddComponent<engine::Animator>();
  replacement.SetController(CharacterRig::BuiltFaceController());

  handler->SetAnimation({EFaceAnimName::Fear, 0.0f});
  EXPECT_EQ(CharacterRig::Writes(replacement), Lines{}) << "dropped while the animator is looked up";
  handler->SetAnimation({EFaceAnimName::Pain, 1.0f});
  EXPECT_EQ(CharacterRig::Writes(replacement),
            (Lines{"trigger ChangeState=1", "float PainNumber=1", "trigger Pain=1"}));
}

TEST_F(FaceExpressionHandlerTest, AHandlerEnabledBeforeItsAnimatorDropsOnlyItsFirstRequest) {
  engine::SceneObject& other = world.CreateObject("OtherFace");
  // The object is active, so the handler is enabled as it is added, when there is no animator to
  // find. Angry then pays for the lookup and Scream is the first request to be written.
  FaceExpressionHandler& early = other.AddComponent<FaceExpressionHandler>();
  engine::Animator& late = other.AddComponent<engine::Animator>();
  late.SetController(CharacterRig::BuiltFaceController());

  early.SetAnimation({EFaceAnimName::Angry, 0.0f});
  early.SetAnimation({EFaceAnimName::Scream, 0.0f});
  EXPECT_EQ(CharacterRig::Writes(late), (Lines{"trigger ChangeState=1", "float ScreamNumber=0", "trigger Scream=1"}));
}

TEST_F(FaceExpressionHandlerTest, EnablingTheHandlerFindsTheAnimatorAgain) {
  // Hidden before the swap, so that showing the face again enables the handler and makes it look
  // up the replacement. Without this the request below would be dropped, as it is when the
  // animator is lost on an active face.
  face->SetActive(false);
  world.DestroyImmediate(*animator);
  engine::Animator& replacement = face->AddComponent<engine::Animator>();
  replacement.SetController(CharacterRig::BuiltFaceController());
  face->SetActive(true);

  handler->SetAnimation({EFaceAnimName::Relaxed, 0.0f});
  // The three writes are ChangeState, the variant number and the trigger.
  EXPECT_EQ(CharacterRig::Writes(replacement).size(), 3u) << "nothing dropped";
}

// Checks each eye's own active flag after closing and after opening, then closes once more with
// the right eye unset, which must not keep the left one from being hidden.
TEST_F(FaceExpressionHandlerTest, ClosingAndOpeningTheEyesHidesAndShowsThem) {
  engine::SceneObject& left = world.CreateObject("Open", face);
  engine::SceneObject& right = world.CreateObject("Open", face);
  handler->leftEye = left;
  handler->rightEye = right;

  handler->CloseEyes();
  EXPECT_FALSE(left.ActiveSelf());
  EXPECT_FALSE(right.ActiveSelf());
  handler->OpenEyes();
  EXPECT_TRUE(left.ActiveSelf());
  EXPECT_TRUE(right.ActiveSelf());
  EXPECT_EQ(CharacterRig::Writes(*animator), Lines{}) << "the eyes are not animator parameters";

  handler->rightEye = nullptr;
  handler->CloseEyes();  // a face without one eye still closes the other
  EXPECT_FALSE(left.ActiveSelf());
}

TEST_F(FaceExpressionHandlerTest, PlayOnStartPlaysTheDefaultAnimationOnTheFirstFrame) {
  for (const bool playOnStart : {false, true}) {
    engine::SceneObject& object = world.CreateObject("Face");
    engine::Animator& faceAnimator = object.AddComponent<engine::Animator>();
    faceAnimator.SetController(CharacterRig::BuiltFaceController());
    FaceExpressionHandler& faceHandler = object.AddComponent<FaceExpressionHandler>();
    // Set after the handler was added to an active object and still honoured, because the default
    // animation is requested on the first frame and not on enabling. The empty journal before the
    // Step checks just that.
    faceHandler.playOnStart = playOnStart;
    faceHandler.defaultAnim = {EFaceAnimName::Sleeping, 1.0f};
    EXPECT_EQ(CharacterRig::Writes(faceAnimator), Lines{});
    world.Step();
    EXPECT_EQ(CharacterRig::Writes(faceAnimator),
              playOnStart ? (Lines{"trigger ChangeState=1", "float SleepingNumber=1", "trigger Sleeping=1"}) : Lines{})
        << "playOnStart " << playOnStart;
  }
}

// Follows one subscription through its life: requests and eye events of the first patient arrive,
// a second ListenTo moves the handler to another patient, and destroying the face removes it from
// there too.
TEST_F(FaceExpressionHandlerTest, ThePatientsFaceRequestsReachTheHandlerItListensTo) {
  engine::SceneObject& patientObject = world.CreateObject("Patient");
  Fruit& patient = patientObject.AddComponent<Fruit>();
  engine::SceneObject& eye = world.CreateObject("Open", face);
  handler->leftEye = eye;
  handler->ListenTo(patient);

  patient.SetFaceAnimation({EFaceAnimName::Tearful, 0.0f});
  EXPECT_EQ(CharacterRig::Writes(*animator),
            (Lines{"trigger ChangeState=1", "float TearfulNumber=0", "trigger Tearful=1"}));
  patient.onCloseEyes.Raise();
  EXPECT_FALSE(eye.ActiveSelf());
  patient.onOpenEyes.Raise();
  EXPECT_TRUE(eye.ActiveSelf());

  // Listening to another patient leaves the first one.
  Fruit& other = world.CreateObject("Other").AddComponent<Fruit>();
  // Must drop the old subscription before the new one counts; otherwise the first patient's Fever
  // would still be written below.
  handler->ListenTo(other);
  animator->ClearParameterLog();
  patient.SetFaceAnimation({EFaceAnimName::Fever, 0.0f});
  EXPECT_EQ(CharacterRig::Writes(*animator), Lines{});
  other.SetFaceAnimation({EFaceAnimName::Fever, 0.0f});
  // Stops the test on an empty journal, since back() on an empty vector is undefined. Only the
  // last line is compared because Tearful was never played, so its withdrawal can come before
  // Fever's own lines.
  ASSERT_FALSE(CharacterRig::Writes(*animator).empty());
  EXPECT_EQ(CharacterRig::Writes(*animator).back(), "trigger Fever=1");
  EXPECT_EQ(patient.onSetFaceAnimation.HandlerCount(), 0u);

  // A destroyed face is no longer asked.
  world.DestroyImmediate(*face);
  EXPECT_EQ(other.onSetFaceAnimation.HandlerCount(), 0u);
  EXPECT_EQ(other.onCloseEyes.HandlerCount(), 0u);
  // Raised once more with no face left: a handler still subscribed would be called after its
  // destruction.
  other.SetFaceAnimation({EFaceAnimName::Fever, 0.0f});
}

// The face controller of the game's assets answers every animation the operations ask for.
TEST(FaceControllerAssetTest, EveryAnimationTheOperationsUseReachesItsOwnState) {
  const auto controller = CharacterRig::LoadAsset("face");
  if (!controller) GTEST_SKIP() << "no assets/animations/face.json";
  // Capture starts before the controller is set, so that complaints about clips that do not bind
  // are caught as well.
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  engine::World world;
  engine::SceneObject& face = world.CreateObject("Face");
  // Gives the bare face the objects and blend shapes the clips animate; without them the clips
  // would warn and the log check at the end would fail.
  CharacterRig::FurnishAnimatedTree(face, *controller);
  engine::Animator& animator = face.AddComponent<engine::Animator>();
  animator.SetController(controller);
  FaceExpressionHandler& handler = face.AddComponent<FaceExpressionHandler>();
  // Lets the components start before the first case, so that their first frame does not mix with a
  // request.
  world.Step();

  // The variant number picks among states of one animation: Idle with 0, 1 and 2 must reach Idle,
  // Idle1 and Idle2. The other animations are asked for with variant 0.
  const struct {
    SFaceAnim anim;
    const char* state;
  } cases[] = {
      {{EFaceAnimName::Idle, 0}, "Idle"},
      {{EFaceAnimName::Idle, 1}, "Idle1"},
      {{EFaceAnimName::Idle, 2}, "Idle2"},
      {{EFaceAnimName::HearthEye, 0}, "HearthEye"},
      {{EFaceAnimName::Fear, 0}, "Fear"},
      {{EFaceAnimName::Scream, 0}, "Scream"},
      {{EFaceAnimName::Angry, 0}, "Angry"},
      {{EFaceAnimName::Fever, 0}, "Fever"},
      {{EFaceAnimName::Pain, 0}, "Pain"},
      {{EFaceAnimName::Reckless, 0}, "Reckless"},
      {{EFaceAnimName::Relaxed, 0}, "Relaxed"},
      {{EFaceAnimName::Tearful, 0}, "Tearful"},
      {{EFaceAnimName::Unconscious, 0}, "Unconscious"},
      {{EFaceAnimName::Sleeping, 0}, "Sleeping"},
  };
  for (const auto& c : cases) {
    // Each case starts from a state other than the expected one, so a request without effect
    // cannot pass. Relaxed is the usual start, and the Relaxed case itself starts from Fear.
    animator.Play(std::string(c.state) == "Relaxed" ? "Fear" : "Relaxed");
    world.Step();
    handler.SetAnimation(c.anim);
    // One frame must be enough for the requested state to become the current one.
    world.Step();
    EXPECT_EQ(animator.CurrentStateName(), c.state) << ToString(c.anim.animName) << " " << c.anim.animNumber;
  }
  // Stricter than the fixture's Errors(): a captured line of any level, Debug included, fails the
  // test.
  for (const engine::LogLine& line : engine::Log::Captured()) ADD_FAILURE() << line.text;
  engine::Log::StopCapture();
}

// Plays on the real controller what the journal test shows for a withdrawn trigger: two requests
// arrive before the animator has had a frame to use the first.
TEST(FaceControllerAssetTest, OfTwoRequestsInOneFrameTheLaterPlaysAndNoneIsLeftOver) {
  const auto controller = CharacterRig::LoadAsset("face");
  if (!controller) GTEST_SKIP() << "no assets/animations/face.json";
  engine::World world;
  engine::SceneObject& face = world.CreateObject("Face");
  CharacterRig::FurnishAnimatedTree(face, *controller);
  engine::Animator& animator = face.AddComponent<engine::Animator>();
  animator.SetController(controller);
  FaceExpressionHandler& handler = face.AddComponent<FaceExpressionHandler>();
  world.Step();

  // A lifted tool calms the face in the frame the last stage ends with the end face.
  handler.SetAnimation({EFaceAnimName::Idle, 1});
  handler.SetAnimation({EFaceAnimName::HearthEye, 0});
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "HearthEye");
  // None sets ChangeState alone. If Idle's trigger had survived the frame before, this ChangeState
  // would let it through and the face would leave HearthEye for Idle1.
  handler.SetAnimation({EFaceAnimName::None, 0});
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "HearthEye") << "no earlier trigger waits for the next ChangeState";
}

}  // namespace

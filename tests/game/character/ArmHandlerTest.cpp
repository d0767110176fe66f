/*
 * Tests how ArmHandler turns a request for both arms into animator parameters: for each arm a
 * float with the variant, then a trigger with the animation's name. Most tests read the animators'
 * parameter logs, without stepping the world unless the first frame matters, so triggers stay
 * pending and their withdrawal can be seen. Requests come from direct calls, from the default
 * animation at the start, or from a patient's event. The last test plays the real arm controller
 * and checks the states reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/character/ArmHandler.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "tests/game/character/CharacterRig.h"

using namespace Orvanta;
using Lines = std::vector<std::string>;

namespace {

// Two arm animators with the arms' parameters and the handler driving them.
class ArmHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    world.fixedDelta = 0.125f;
    left = &Arm("ArmL", CharacterRig::BuiltArmController());
    right = &Arm("ArmR", CharacterRig::BuiltArmController());
    handler = &world.CreateObject("Patient").AddComponent<ArmHandler>();
    handler->leftArmAnimator = left;
    handler->rightArmAnimator = right;
  }
  void TearDown() override {
    engine::Log::StopCapture();
    LevelManager::ClearStaticEvents();
  }

  engine::Animator& Arm(const std::string& name, std::shared_ptr<const engine::AnimatorController> controller) {
    engine::Animator& animator = world.CreateObject(name).AddComponent<engine::Animator>();
    animator.SetController(std::move(controller));
    return animator;
  }
  // Forgets the recorded writes but not the parameters themselves, so a trigger set before is
  // still pending afterwards.
  void ClearLogs() {
    left->ClearParameterLog();
    right->ClearParameterLog();
  }

  engine::World world;
  engine::Animator* left = nullptr;
  engine::Animator* right = nullptr;
  ArmHandler* handler = nullptr;
};

TEST_F(ArmHandlerTest, EachArmGetsItsVariantAsAFloatThenItsTrigger) {
  const struct {
    SArmAnim anim;
    Lines left;
    Lines right;
  } cases[] = {
      {{EArmAnimName::Idle, 0, EArmAnimName::Idle, 0},
       {"float IdleNumber=0", "trigger Idle=1"},
       {"float IdleNumber=0", "trigger Idle=1"}},
      {{EArmAnimName::Idle, 1, EArmAnimName::Idle, 1},
       {"float IdleNumber=1", "trigger Idle=1"},
       {"float IdleNumber=1", "trigger Idle=1"}},
      {{EArmAnimName::Dance, 1, EArmAnimName::Fear, 2},
       {"float DanceNumber=1", "trigger Dance=1"},
       {"float FearNumber=2", "trigger Fear=1"}},
      {{EArmAnimName::Fear, 0, EArmAnimName::Dance, 3},
       {"float FearNumber=0", "trigger Fear=1"},
       {"float DanceNumber=3", "trigger Dance=1"}},
  };
  for (const auto& c : cases) {
    // The world is not stepped, so no trigger is used up. A fresh controller for each case keeps
    // the last one's pending trigger from adding a withdrawal such as "trigger Idle=0" to the
    // expected lines.
    for (engine::Animator* arm : {left, right}) arm->SetController(CharacterRig::BuiltArmController());
    ClearLogs();
    handler->SetAnimation(c.anim);
    EXPECT_EQ(CharacterRig::Writes(*left), c.left);
    EXPECT_EQ(CharacterRig::Writes(*right), c.right);
    EXPECT_EQ(handler->GetCurrentArmAnim(), c.anim);
  }
  // The log still holds the last case, in which the right arm danced with variant 3. The variant
  // is written before the trigger, so it is the first entry.
  ASSERT_EQ(right->ParameterLog().front().kind, engine::EAnimatorParameterKind::Float);
  EXPECT_EQ(right->ParameterLog().front().value, 3.0f) << "variant 3 reaches the animator as 3.0";
  EXPECT_EQ(engine::Log::Captured().size(), 0u) << "every parameter is one the arms declare";
}

TEST_F(ArmHandlerTest, ALaterRequestWithdrawsTheTriggerOfOneNotPlayedYet) {
  handler->SetAnimation({EArmAnimName::Idle, 1, EArmAnimName::Fear, 0});
  ClearLogs();
  // The left arm changes from Idle to Dance, so its pending Idle is taken back first; otherwise
  // both triggers would wait at once. The right arm stays with Fear, so it gets the new variant
  // and its trigger again, with nothing to withdraw.
  handler->SetAnimation({EArmAnimName::Dance, 0, EArmAnimName::Fear, 1});
  EXPECT_EQ(CharacterRig::Writes(*left), (Lines{"trigger Idle=0", "float DanceNumber=0", "trigger Dance=1"}));
  EXPECT_EQ(CharacterRig::Writes(*right), (Lines{"float FearNumber=1", "trigger Fear=1"}));
}

TEST_F(ArmHandlerTest, AnArmWithoutAnimatorIsLeftOut) {
  handler->rightArmAnimator = nullptr;
  handler->SetAnimation({EArmAnimName::Dance, 0, EArmAnimName::Dance, 0});
  EXPECT_EQ(CharacterRig::Writes(*left), (Lines{"float DanceNumber=0", "trigger Dance=1"}));
  EXPECT_EQ(CharacterRig::Writes(*right), Lines{});

  handler->rightArmAnimator = right;
  // The handler's reference is not cleared, so the handler itself has to notice that the animator
  // is gone. From here on the test must not read `left`.
  world.DestroyImmediate(*left);
  handler->SetAnimation({EArmAnimName::Fear, 0, EArmAnimName::Fear, 0});  // a destroyed arm is left out too
  EXPECT_EQ(CharacterRig::Writes(*right), (Lines{"float FearNumber=0", "trigger Fear=1"}));
}

TEST_F(ArmHandlerTest, AnUnknownArmAnimationIsLoggedAndThatArmLeftAlone) {
  // Each arm is handled by itself: the unknown number 7 on the left does not stop the right arm's
  // request.
  handler->SetAnimation({static_cast<EArmAnimName>(7), 1, EArmAnimName::Idle, 1});
  EXPECT_EQ(CharacterRig::Writes(*left), Lines{});
  EXPECT_EQ(CharacterRig::Writes(*right), (Lines{"float IdleNumber=1", "trigger Idle=1"}));
  EXPECT_TRUE(engine::Log::Contains("This animation does not exist yet!!! Animation Name: 7"));
}

TEST_F(ArmHandlerTest, PlayOnStartPlaysTheDefaultAnimationOnTheFirstFrame) {
  handler->playOnStart = true;
  handler->defaultAnim = {EArmAnimName::Dance, 0, EArmAnimName::Dance, 1};
  EXPECT_EQ(CharacterRig::Writes(*left), Lines{});
  world.Step();
  EXPECT_EQ(CharacterRig::Writes(*left), (Lines{"float DanceNumber=0", "trigger Dance=1"}));
  EXPECT_EQ(CharacterRig::Writes(*right), (Lines{"float DanceNumber=1", "trigger Dance=1"}));
  // The log is not cleared between the two steps, so playing the default again would raise the
  // count from two to four.
  world.Step();
  EXPECT_EQ(CharacterRig::Writes(*left).size(), 2u) << "only on the first frame";
}

TEST_F(ArmHandlerTest, ThePatientsArmRequestsReachTheHandlerItListensTo) {
  Fruit& patient = world.CreateObject("Fruit").AddComponent<Fruit>();
  handler->ListenTo(patient);
  patient.SetArmAnimation({EArmAnimName::Fear, 1, EArmAnimName::Dance, 0});
  EXPECT_EQ(CharacterRig::Writes(*left), (Lines{"float FearNumber=1", "trigger Fear=1"}));
  EXPECT_EQ(CharacterRig::Writes(*right), (Lines{"float DanceNumber=0", "trigger Dance=1"}));

  // Destroying the listener must take its handler off the patient's event. Otherwise the request
  // below would call into a destroyed object.
  world.DestroyImmediate(handler->gameObject);
  EXPECT_EQ(patient.onSetArmAnimation.HandlerCount(), 0u);
  patient.SetArmAnimation({EArmAnimName::Idle, 0, EArmAnimName::Idle, 0});
}

// The arm controller of the game's assets: idle (two variants), dance and fear.
TEST(ArmControllerAssetTest, IdleDanceAndFearReachTheirStates) {
  const auto controller = CharacterRig::LoadAsset("arms");
  // Skipping leaves the test at once, so it comes before the log capture is started, which would
  // otherwise stay on for later tests.
  if (!controller) GTEST_SKIP() << "no assets/animations/arms.json";
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  engine::World world;
  engine::Animator& left = world.CreateObject("ArmL").AddComponent<engine::Animator>();
  engine::Animator& right = world.CreateObject("ArmR").AddComponent<engine::Animator>();
  for (engine::Animator* arm : {&left, &right}) {
    CharacterRig::FurnishAnimatedTree(arm->gameObject, *controller);
    arm->SetController(controller);
  }
  ArmHandler& handler = world.CreateObject("Patient").AddComponent<ArmHandler>();
  handler.leftArmAnimator = left;
  handler.rightArmAnimator = right;
  world.Step();

  // The rows run on without a reset, so each also tests the change from the row before: the left
  // arm goes through Idle1, Idle, Dance, Fear and back to Idle.
  const struct {
    SArmAnim anim;
    const char* left;
    const char* right;
  } cases[] = {
      {{EArmAnimName::Idle, 1, EArmAnimName::Idle, 1}, "Idle1", "Idle1"},
      {{EArmAnimName::Idle, 0, EArmAnimName::Idle, 0}, "Idle", "Idle"},
      {{EArmAnimName::Dance, 0, EArmAnimName::Fear, 0}, "Dance", "Fear"},
      {{EArmAnimName::Fear, 0, EArmAnimName::Idle, 1}, "Fear", "Idle1"},
      {{EArmAnimName::Idle, 0, EArmAnimName::Dance, 0}, "Idle", "Dance"},
  };
  for (const auto& c : cases) {
    handler.SetAnimation({EArmAnimName::Fear, 0, EArmAnimName::Fear, 0});  // asked for in the same frame: gives way
    // Unless the row itself asks for Fear, the pending Fear trigger must be withdrawn here, or the
    // arm could end up in the wrong state after the single step.
    handler.SetAnimation(c.anim);
    world.Step();
    EXPECT_EQ(left.CurrentStateName(), c.left);
    EXPECT_EQ(right.CurrentStateName(), c.right);
  }
  // Turns each captured line into a failure that shows its text, so a warning counts even when the
  // states come out right.
  for (const engine::LogLine& line : engine::Log::Captured()) ADD_FAILURE() << line.text;
  engine::Log::StopCapture();
}

}  // namespace

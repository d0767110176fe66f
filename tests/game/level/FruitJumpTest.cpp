/*
 * Plays levels to their end with the jump that FruitJumpBuilder builds and checks how it carries
 * the patient. BuildManagerWithJump hands the jump to the level manager and keeps its parts for
 * the tests; after LoadLevel, PlayToTheEnd taps through the stages, and the patient becomes a
 * child of the handler and moves with its animation. HighestLift measures the hop against the
 * standing height, which has to be read before the jump begins.
 */
#include <algorithm>

#include "content/level/FruitJumpBuilder.h"
#include "engine/animation/Animator.h"
#include "game/level/FruitJumpHandler.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;

namespace {

// The level manager with the real level-end jump as its jump object.
class FruitJumpTest : public LevelWorld {
 protected:
  LevelManager& BuildManagerWithJump() {
    LevelManager& manager = BuildManager();
    anchor = &content::FruitJumpBuilder::Build(*world);
    manager.fruitJumphandler = *anchor;
    handler = anchor->GetComponentInChildren<FruitJumpHandler>(true);
    animator = handler->gameObject.GetComponent<engine::Animator>();
    return manager;
  }

  // Plays the loaded level's stages to the end, one tap each, a second apart.
  void PlayToTheEnd(LevelManager& manager) {
    manager.StartLevel();
    const size_t stages = manager.GetCurrentLevel()->stages.size();
    for (size_t stage = 0; stage < stages; ++stage) {
      // The next stage starts one second after a completion, so a tap without this wait would come
      // too early.
      if (stage > 0) Step(8);
      Tap();
    }
    // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
    // next line.
    ASSERT_EQ(manager.GetLevelState(), LevelManager::EState::End);
  }

  // The highest the patient gets over `frames` frames, above where it stood.
  float HighestLift(const engine::Transform& patient, float standing, int frames) {
    // Starting from 0 means that a patient which never rises gives 0, not a negative lift.
    float highest = 0.0f;
    for (int i = 0; i < frames; ++i) {
      Step();
      highest = std::max(highest, patient.Position().y - standing);
    }
    return highest;
  }

  engine::SceneObject* anchor = nullptr;
  FruitJumpHandler* handler = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(FruitJumpTest, TheJumpWaitsSwitchedOffUntilALevelIsComplete) {
  LevelManager& manager = BuildManagerWithJump();
  EXPECT_FALSE(animator->Enabled());
  manager.LoadLevel();
  EXPECT_FALSE(anchor->ActiveSelf());
}

TEST_F(FruitJumpTest, AtTheEndThePatientJumpsFromWhereItStood) {
  LevelManager& manager = BuildManagerWithJump();
  manager.LoadLevel();
  engine::Transform& patient = manager.GetCurrentFruit()->transform;
  // Copies, because the transform itself moves once the jump starts.
  const engine::Vec3 standing = patient.Position();
  const engine::Quat facing = patient.Rotation();

  PlayToTheEnd(manager);
  EXPECT_TRUE(anchor->ActiveSelf());
  EXPECT_EQ(patient.Parent(), &handler->transform) << "the patient rides on the jump";
  EXPECT_TRUE(animator->Enabled());
  const engine::Vec3 at = handler->transform.Position();
  EXPECT_NEAR(at.x, standing.x, 1e-5f);
  EXPECT_NEAR(at.y, standing.y, 1e-5f);
  EXPECT_NEAR(at.z, standing.z, 1e-5f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is what has to be 1.
  EXPECT_NEAR(std::abs(glm::dot(handler->transform.Rotation(), facing)), 1.0f, 1e-5f);

  // The height is sampled once a frame for a second and may miss the exact top, so the lower bound
  // is 80 percent of the hop.
  const float lift = HighestLift(patient, standing.y, 8);
  EXPECT_GT(lift, content::FruitJumpBuilder::HOP_HEIGHT * 0.8f);
  EXPECT_LT(lift, content::FruitJumpBuilder::HOP_HEIGHT * 1.1f);
}

TEST_F(FruitJumpTest, EveryLevelEndJumpsFromTheStartOfTheJump) {
  LevelManager& manager = BuildManagerWithJump();
  manager.LoadLevel();  // Level1
  PlayToTheEnd(manager);
  Step(5);  // the first jump is part way through when the next level loads

  manager.LoadLevel();  // Level2
  EXPECT_FALSE(anchor->ActiveSelf());
  // The old patient is destroyed by the end of a frame, so the handler's children are looked at
  // after one.
  Step();
  EXPECT_TRUE(handler->transform.Owner().Children().empty()) << "the last patient went with its level";
  engine::Transform& patient = manager.GetCurrentFruit()->transform;
  const float standing = patient.Position().y;

  PlayToTheEnd(manager);
  EXPECT_EQ(patient.Parent(), &handler->transform);
  EXPECT_NEAR(patient.Position().y, standing, 1e-5f);
  Step();
  EXPECT_LT(animator->NormalizedTime(), 0.1f) << "the jump starts over instead of going on from where it froze";
  EXPECT_GT(HighestLift(patient, standing, 8), content::FruitJumpBuilder::HOP_HEIGHT * 0.8f);
}

// Raises the jump event by hand, with no level manager. Having no parent to move, the handler
// moves its own object to (1, 0.5, 2), and the patient, now its child, ends at local position
// zero.
TEST_F(FruitJumpTest, AHandlerWithoutAParentTakesThePatientsPlaceItself) {
  engine::SceneObject& jump = world->CreateObject("Jump");
  FruitJumpHandler& bare = jump.AddComponent<FruitJumpHandler>();
  engine::SceneObject& patient = world->CreateObject("Patient");
  patient.transform.SetPosition(engine::Vec3(1.0f, 0.5f, 2.0f));
  patient.transform.SetEulerAngles(engine::Vec3(0.0f, 90.0f, 0.0f));

  LevelManager::OnFruitJump.Raise(patient.transform);
  EXPECT_EQ(patient.transform.Parent(), &bare.transform);
  EXPECT_NEAR(glm::distance(jump.transform.Position(), engine::Vec3(1.0f, 0.5f, 2.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(patient.transform.LocalPosition(), engine::Vec3(0.0f)), 0.0f, 1e-5f);
}

}  // namespace

/*
 * Checks the patient's mouth, which the level's events and direct calls move between expressions.
 * A call to ChangeExpression records the new expression at once, while the blend shape weights of
 * the outer and inner mouth follow by tweens as the world steps. The tests therefore read
 * currentExpression right away but run frames before comparing weights. Level events are raised by
 * hand on LevelManager's static events, which the fixture empties after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/character/FruitFace.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "tests/game/character/CharacterPatients.h"
#include "tests/game/character/CharacterRig.h"

using namespace Orvanta;
using Expression = FruitFace::EFaceExpression;
using Weights = std::array<float, 6>;  // mouth shapes 0..2, then the inner mouth's

namespace {

// A mouth, its inside and the meshes' root, with the test patients' four expressions. Each frame
// lasts 1/8 s.
class FruitFaceTest : public ::testing::Test {
 protected:
  // Eight frames of 0.125 s.
  static constexpr int ONE_SECOND = 8;

  void SetUp() override {
    world.fixedDelta = 0.125f;
    model = &world.CreateObject("Model");
    engine::SceneObject& object = world.CreateObject("Face", model);
    mouth = &Mouth("Mouth", object);
    inside = &Mouth("Inside", object);
    // Added to an active object, so the face listens to the level's events from here on; its
    // meshes and expressions are set before a test raises one.
    face = &object.AddComponent<FruitFace>();
    face->mouthSkinnedMesh = mouth;
    face->mouthInsideSkinnedMesh = inside;
    face->skinnedMeshesRoot = model->transform;
    face->faceExpressions = {TestExpressions::SAD, TestExpressions::HAPPY, TestExpressions::SURPRISED,
                             TestExpressions::CONFUSED};
  }
  // The events are static, so a subscription left in them would reach into the next test.
  void TearDown() override { LevelManager::ClearStaticEvents(); }

  engine::SkinnedMeshRenderer& Mouth(const std::string& name, engine::SceneObject& parent) {
    engine::SkinnedMeshRenderer& mesh = world.CreateObject(name, &parent).AddComponent<engine::SkinnedMeshRenderer>();
    mesh.SetSharedMesh(CharacterRig::MouthMesh());
    return mesh;
  }
  // Reads only the shapes the expressions use, 0 to 2 of both meshes; the mesh has three more,
  // which are left out of the comparison.
  Weights Shown() const {
    return {mouth->GetBlendShapeWeight(0),  mouth->GetBlendShapeWeight(1),  mouth->GetBlendShapeWeight(2),
            inside->GetBlendShapeWeight(0), inside->GetBlendShapeWeight(1), inside->GetBlendShapeWeight(2)};
  }
  // Gives the six weights one starting value, so that a shape expected at zero has to be moved
  // there.
  void SetAll(float weight) {
    for (int i = 0; i < 3; ++i) {
      mouth->SetBlendShapeWeight(i, weight);
      inside->SetBlendShapeWeight(i, weight);
    }
  }
  void LevelLoaded() { LevelManager::OnLevelLoadedEvent.Raise(level, 0, false); }

  engine::World world;
  Level level;
  engine::SceneObject* model = nullptr;
  engine::SkinnedMeshRenderer* mouth = nullptr;
  engine::SkinnedMeshRenderer* inside = nullptr;
  FruitFace* face = nullptr;
};

// An expression names one shape and weight for the mouth and one for its inside: Sad moves shape 0
// to 80 and inner shape 0 to 60. Starting at 50, the other four must come down to zero. The
// comparison is exact because a finished tween ends on its target.
TEST_F(FruitFaceTest, AnExpressionMovesItsTwoShapesToItsWeightsAndTheOthersToZero) {
  const struct {
    Expression mode;
    Weights shown;
  } cases[] = {
      {Expression::Sad, {80, 0, 0, 60, 0, 0}},        {Expression::Happy, {0, 100, 0, 0, 90, 0}},
      {Expression::Surprised, {0, 0, 100, 0, 0, 70}}, {Expression::Confused, {0, 0, 40, 0, 0, 30}},
      {Expression::None, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SetAll(50.0f);
    face->ChangeExpression(c.mode, 1.0f);
    world.Run(ONE_SECOND);
    EXPECT_EQ(Shown(), c.shown) << FruitFace::ToString(c.mode);
    EXPECT_EQ(face->currentExpression.faceExpression, c.mode);
  }
}

TEST_F(FruitFaceTest, AnExpressionThePatientLacksClosesTheMouth) {
  // Only Sad is left, so the request for Happy finds no entry. The mouth must still close over the
  // given half second, and the recorded expression is None rather than Happy.
  face->faceExpressions = {TestExpressions::SAD};
  SetAll(70.0f);
  face->ChangeExpression(Expression::Happy, 0.5f);
  world.Run(ONE_SECOND / 2);
  EXPECT_EQ(Shown(), (Weights{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(face->currentExpression, FruitFace::SFaceExpression{}) << "an all-zero record, expression None";
}

TEST_F(FruitFaceTest, TheFirstEntryOfAnExpressionIsTheOneUsed) {
  // The first entry pairs mouth shape 0 with inner shape 1, which also shows that the two indices
  // are applied separately. The second entry would move shape 2 on both meshes.
  face->faceExpressions = {{Expression::Happy, 0, 20, 1, 30}, {Expression::Happy, 2, 100, 2, 100}};
  face->ChangeExpression(Expression::Happy, 0.0f);
  world.Step();
  EXPECT_EQ(Shown(), (Weights{20, 0, 0, 0, 30, 0}));
}

TEST_F(FruitFaceTest, TheMouthMovesOverTheGivenTimeAndAtOnceForZero) {
  face->ChangeExpression(Expression::Surprised, 1.0f);
  world.Run(ONE_SECOND / 2);
  // Strictly between the ends and no exact value, so the check does not depend on the tween's
  // easing.
  EXPECT_GT(mouth->GetBlendShapeWeight(2), 0.0f);
  EXPECT_LT(mouth->GetBlendShapeWeight(2), 100.0f);
  world.Run(ONE_SECOND / 2);
  EXPECT_EQ(mouth->GetBlendShapeWeight(2), 100.0f);

  face->ChangeExpression(Expression::Sad, 0.0f);
  EXPECT_EQ(mouth->GetBlendShapeWeight(2), 100.0f) << "a time of 0 waits for the next tween update";
  world.Step();
  EXPECT_EQ(Shown(), (Weights{80, 0, 0, 60, 0, 0}));
}

// Surprised has run for two of its eight frames when Happy begins, so both tweens are alive for
// the next six. Were the older one to write last, shape 2 would keep rising; instead the weights
// must end as Happy's alone.
TEST_F(FruitFaceTest, TheNewestOfTwoMouthTweensWritesLast) {
  face->ChangeExpression(Expression::Surprised, 1.0f);
  world.Run(2);
  face->ChangeExpression(Expression::Happy, 1.0f);
  world.Run(ONE_SECOND);
  EXPECT_EQ(Shown(), (Weights{0, 100, 0, 0, 90, 0}));
}

// Start shows Surprised and each completed stage flips between Surprised and Confused. The second
// load comes while Confused is shown, and the start after it must give Surprised again, so the
// toggle does not carry over from one level to the next.
TEST_F(FruitFaceTest, LoadedSadThenStartAndEveryStageToggleBetweenSurprisedAndConfused) {
  struct Step {
    const char* event;
    Expression shown;
  };
  const Step steps[] = {
      {"loaded", Expression::Sad},         {"start", Expression::Surprised},   {"complete", Expression::Confused},
      {"complete", Expression::Surprised}, {"complete", Expression::Confused}, {"loaded", Expression::Sad},
      {"start", Expression::Surprised},
  };
  for (const Step& step : steps) {
    const std::string event = step.event;
    if (event == "loaded") LevelLoaded();
    if (event == "start") LevelManager::OnLevelStartEvent.Raise();
    if (event == "complete") LevelManager::OnOperationComplete.Raise(EOperationType::Slice);
    world.Run(ONE_SECOND);
    EXPECT_EQ(face->currentExpression.faceExpression, step.shown) << event;
  }
  EXPECT_EQ(Shown(), (Weights{0, 0, 100, 0, 0, 70}));
}

TEST_F(FruitFaceTest, AStartWithoutALoadedFaceShowsSurprisedToo) {
  LevelManager::OnLevelStartEvent.Raise();
  // Checked without a frame, since the expression is recorded when the event is raised and only
  // the weights wait for the tween.
  EXPECT_EQ(face->currentExpression.faceExpression, Expression::Surprised);
}

// A single frame of 1/8 s reaches the full weights, so the sad face of a loaded level does not
// fade in as the later ones do.
TEST_F(FruitFaceTest, TheLoadedFaceIsSadAtTheNextTweenUpdate) {
  LevelLoaded();
  world.Step();
  EXPECT_EQ(Shown(), (Weights{80, 0, 0, 60, 0, 0}));
}

TEST_F(FruitFaceTest, ACompleteLevelMakesThePatientHappyAndOneAndAHalfTimesAsLarge) {
  LevelManager::OnLevelStartEvent.Raise();
  // Raised in the same frame as the start, so the happy mouth also has to win over the Surprised
  // tween just begun.
  LevelManager::OnLevelCompleteEvent.Raise(1, {});
  world.Run(ONE_SECOND / 2);
  // Half way through the second the model's scale must lie between 1 and 1.5; it grows together
  // with the mouth and ends at 1.5 on all three axes.
  EXPECT_GT(model->transform.LocalScale().x, 1.0f);
  EXPECT_LT(model->transform.LocalScale().x, 1.5f);
  world.Run(ONE_SECOND / 2);
  EXPECT_EQ(face->currentExpression.faceExpression, Expression::Happy);
  EXPECT_EQ(Shown(), (Weights{0, 100, 0, 0, 90, 0}));
  const engine::Vec3 scale = model->transform.LocalScale();
  EXPECT_FLOAT_EQ(scale.x, 1.5f);
  EXPECT_FLOAT_EQ(scale.y, 1.5f);
  EXPECT_FLOAT_EQ(scale.z, 1.5f);
}

TEST_F(FruitFaceTest, ADestroyedFaceAndAFaceNeverShownIgnoreTheLevel) {
  engine::SceneObject& hidden = world.CreateObject("Template");
  // Hidden before the face is added, so that face is never enabled and never subscribes.
  hidden.SetActive(false);
  FruitFace& unshown = hidden.AddComponent<FruitFace>();
  // Destroys only the component. The mouth meshes and the model stay, so the weights and the scale
  // can still be read below.
  world.DestroyImmediate(*face);

  LevelLoaded();
  LevelManager::OnLevelStartEvent.Raise();
  LevelManager::OnLevelCompleteEvent.Raise(1, {});
  world.Run(ONE_SECOND);
  EXPECT_EQ(Shown(), (Weights{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(model->transform.LocalScale().x, 1.0f);
  EXPECT_EQ(unshown.currentExpression.faceExpression, Expression::None);
  // Zero handlers covers both cases: the destroyed face has left the event and the hidden one
  // never joined it.
  EXPECT_EQ(LevelManager::OnLevelStartEvent.HandlerCount(), 0u);
}

// Each name must parse back to its own value. Parsing is case-sensitive and yields nullopt for an
// unknown name, while a value without a name is written as its number.
TEST_F(FruitFaceTest, ExpressionNamesReadAndWriteAlike) {
  for (const Expression e :
       {Expression::None, Expression::Sad, Expression::Happy, Expression::Surprised, Expression::Confused})
    EXPECT_EQ(FruitFace::ParseExpression(FruitFace::ToString(e)), e);
  EXPECT_EQ(FruitFace::ToString(Expression::Confused), "Confused");
  EXPECT_EQ(FruitFace::ParseExpression("confused"), std::nullopt);
  EXPECT_EQ(FruitFace::ToString(static_cast<Expression>(9)), "9");
}

}  // namespace

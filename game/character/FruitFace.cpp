/*
 * Answers the level events with mouth shapes. Each handler picks an expression and a duration,
 * ChangeExpression finds the patient's entry for it, and TweenShapes moves the blend shapes of
 * both mouth meshes. The entry found stays in currentExpression, which ToggleSurprise reads to
 * decide what comes next.
 */
#include "game/character/FruitFace.h"

#include <array>

#include "engine/render/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelManager.h"

namespace Orvanta {

namespace {

constexpr float REACTION_TIME = 1.0f;
constexpr float LEVEL_COMPLETE_SCALE = 1.5f;

// Position equals the enum value; ToString and ParseExpression both rely on that order.
constexpr std::array<std::string_view, 5> EXPRESSION_NAMES = {"None", "Sad", "Happy", "Surprised", "Confused"};

}  // namespace

// A value outside the table comes back as its number, so 7 gives "7".
std::string FruitFace::ToString(EFaceExpression expression) {
  const int value = static_cast<int>(expression);
  if (value < 0 || value >= static_cast<int>(EXPRESSION_NAMES.size())) return std::to_string(value);
  return std::string(EXPRESSION_NAMES[static_cast<size_t>(value)]);
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<FruitFace::EFaceExpression> FruitFace::ParseExpression(std::string_view name) {
  for (size_t i = 0; i < EXPRESSION_NAMES.size(); ++i)
    if (EXPRESSION_NAMES[i] == name) return static_cast<EFaceExpression>(i);
  return std::nullopt;
}

void FruitFace::ChangeExpression(EFaceExpression mode, float time) {
  // Cleared first, so a mode without an entry leaves None with zero weights, which closes the
  // mouth; currentExpression then holds None, not the mode asked for.
  currentExpression = SFaceExpression{};
  for (const SFaceExpression& expression : faceExpressions) {
    if (expression.faceExpression == mode) {
      currentExpression = expression;
      break;
    }
  }
  TweenShapes(mouthSkinnedMesh.Get(), currentExpression.mouthId, currentExpression.mouthValue, time);
  TweenShapes(mouthInsideSkinnedMesh.Get(), currentExpression.mouthInsideId, currentExpression.mouthInsideValue, time);
}

void FruitFace::TweenShapes(engine::SkinnedMeshRenderer* mesh, int id, float value, float time) {
  if (!mesh) return;
  // Every shape is written, so the previous expression fades out as the new one comes in: id 1
  // with value 80 sends the shapes to 0, 80 and 0.
  for (int i = 0; i < MOUTH_SHAPE_COUNT; ++i) engine::DoBlendShapeWeight(*mesh, i, i == id ? value : 0.0f, time);
}

void FruitFace::Awake() {
  LevelManager::OnLevelLoadedEvent.Add(this, &FruitFace::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Add(this, &FruitFace::OnLevelStart);
  LevelManager::OnOperationComplete.Add(this, &FruitFace::OnOperationComplete);
  LevelManager::OnLevelCompleteEvent.Add(this, &FruitFace::OnLevelComplete);
}

// The events are static and shared, so each Add in Awake needs its Remove here, or a later event
// would call a destroyed face.
void FruitFace::OnDestroy() {
  LevelManager::OnLevelLoadedEvent.Remove(this, &FruitFace::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Remove(this, &FruitFace::OnLevelStart);
  LevelManager::OnOperationComplete.Remove(this, &FruitFace::OnOperationComplete);
  LevelManager::OnLevelCompleteEvent.Remove(this, &FruitFace::OnLevelComplete);
}

void FruitFace::OnLevelLoaded(const Level&, int, bool) { ChangeExpression(EFaceExpression::Sad, 0.0f); }

void FruitFace::OnLevelStart() { ToggleSurprise(); }

void FruitFace::OnOperationComplete(EOperationType) { ToggleSurprise(); }

void FruitFace::OnLevelComplete(int, const std::vector<LevelCompleteReward>&) {
  ChangeExpression(EFaceExpression::Happy, REACTION_TIME);
  if (engine::Transform* root = skinnedMeshesRoot.Get()) engine::DoScale(*root, LEVEL_COMPLETE_SCALE, REACTION_TIME);
}

// From Sad, the level start gives Surprised, the first stage Confused and the second Surprised
// again. A patient without a Surprised entry stays at None, so Surprised is asked for each time.
void FruitFace::ToggleSurprise() {
  const bool surprised = currentExpression.faceExpression == EFaceExpression::Surprised;
  ChangeExpression(surprised ? EFaceExpression::Confused : EFaceExpression::Surprised, REACTION_TIME);
}

}  // namespace Orvanta

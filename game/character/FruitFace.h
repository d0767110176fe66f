#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/vocabulary/EOperationType.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace Orvanta {

class Level;

// Shapes the patient's mouth with blend-shape tweens, on its own answer to the level events: sad
// when the level loads, surprised or confused at the start and after each stage, happy and larger
// when the level is complete.
class FruitFace : public engine::Component {
 public:
  enum class EFaceExpression : std::int32_t { None = 0, Sad = 1, Happy = 2, Surprised = 3, Confused = 4 };

  // One mouth shape of the patient: which of the mouth's blend shapes 0, 1, 2 it uses and its weight
  // (0 to 100), then the same for the inside of the mouth.
  struct SFaceExpression {
    EFaceExpression faceExpression = EFaceExpression::None;
    int mouthId = 0;
    float mouthValue = 0.0f;
    int mouthInsideId = 0;
    float mouthInsideValue = 0.0f;

    bool operator==(const SFaceExpression&) const = default;
  };

  static constexpr int MOUTH_SHAPE_COUNT = 3;  // blend shapes 0..2 of each mouth mesh belong to the expressions

  engine::Ref<engine::SkinnedMeshRenderer> mouthSkinnedMesh;
  engine::Ref<engine::SkinnedMeshRenderer> mouthInsideSkinnedMesh;
  engine::Ref<engine::Transform> skinnedMeshesRoot;                             // scaled up when the level is complete
  engine::Ref<engine::Transform> leftBlack, leftWhite, rightBlack, rightWhite;  // authored; the face leaves them be
  std::vector<SFaceExpression> faceExpressions;
  SFaceExpression currentExpression;  // the expression last chosen

  // Moves the mouth to the patient's first entry for `mode` in `time` seconds; a mode the patient
  // lacks closes the mouth. Earlier mouth tweens play on: the newest writes last.
  void ChangeExpression(EFaceExpression mode, float time);

  static std::string ToString(EFaceExpression expression);
  static std::optional<EFaceExpression> ParseExpression(std::string_view name);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);
  void OnLevelStart();
  void OnOperationComplete(EOperationType type);
  void OnLevelComplete(int levelNumber, const std::vector<LevelCompleteReward>& rewards);
  void ToggleSurprise();
  static void TweenShapes(engine::SkinnedMeshRenderer* mesh, int id, float value, float time);
};

}  // namespace Orvanta

#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/vocabulary/EOperationType.h"

namespace engine {
class Image;
class LegacyAnimation;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace Orvanta::UI {

// One stage icon of the level's row: dimmed until its stage is played, highlighted while it is,
// and a done mark drops into it when it is finished.
class StageIndicator : public engine::Component {
 public:
  enum class EState : std::int32_t { None = 0, Active = 1, Passive = 2, Done = 3 };

  static constexpr float DONE_DROP_FROM_Y = -900.0f;
  static constexpr float MOVE_TO_START_DELAY = 1.0f;
  static constexpr float MOVE_TO_START_SECONDS = 0.5f;

  EOperationType operationType = EOperationType::Waiting;
  engine::Ref<engine::Image> passive;
  engine::Ref<engine::Image> active;
  engine::Ref<engine::Image> done;
  engine::Ref<engine::LegacyAnimation> doneAnim;
  engine::Vec2 doneStartPos{0.0f};
  engine::Ref<engine::RectTransform> doneRectTransform;
  EState state = EState::None;

  // Takes the looks from the children "passive", "active" and "done" of the icon's object.
  void Bind(engine::SceneObject& indicatorRoot);

  // `stageIndex` is the icon's place in the level's stage list: the icon then answers only the
  // events of its own stage, so two stages of one kind light up one after the other. Without it
  // (-1) the icon answers every event of its kind.
  void Init(EOperationType type, EState newState, int stageIndex = -1);
  void SetState(EState newState);
  void MoveToStart();

  void OnDestroy() override;

 private:
  void OnOperationStateStart(EOperationType type);
  void OnOperationStateComplete(EOperationType type);
  bool IsOwnStage(EOperationType type) const;
  void Unsubscribe();

  int stageIndex = -1;
  int completedStages = 0;  // stages of the level finished since this icon was made
  bool isSubscribed = false;
};

}  // namespace Orvanta::UI

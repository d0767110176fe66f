#pragma once
#include "engine/tween/Ease.h"
#include "game/hospital/UpgradeAnimationBase.h"

namespace Orvanta::Hospital {

// Grows from `_startScale` to `_targetScale`, by default with a little overshoot.
class ScaleAnimation : public UpgradeAnimationBase {
 public:
  static constexpr float SCALE_DELAY = 0.5f;  // a scale comes in half a second after a drop would

  float _targetScale = 1.0f;
  float _startScale = 0.0f;
  engine::EEase _easeType = engine::EEase::OutBack;

  engine::TweenHandle Play(float timeScale) override;
};

}  // namespace Orvanta::Hospital

#pragma once
#include "game/hospital/UpgradeAnimationBase.h"

namespace Orvanta::Hospital {

// Falls into its place from `_yOffset` above it.
class DropAnimation : public UpgradeAnimationBase {
 public:
  float _yOffset = 3.0f;  // world units

  engine::TweenHandle Play(float timeScale) override;
};

}  // namespace Orvanta::Hospital

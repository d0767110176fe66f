#pragma once
#include "engine/core/Component.h"

namespace content {

// Swings one blend shape of the SkinnedMeshRenderer on its object between 0 and `maxWeight`
// and back, once per `period` seconds, easing in and out at both ends.
class BlendShapeLoop : public engine::Component {
 public:
  int shapeIndex = 0;
  float period = 2.5f;
  float maxWeight = 100.0f;

  // The weight at `seconds` into the loop: 0 at the start of each period, maxWeight halfway.
  float WeightAt(float seconds) const;

  void Update() override;

 private:
  float elapsed_ = 0.0f;
};

}  // namespace content

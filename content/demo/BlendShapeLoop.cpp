/*
 * Accumulates frame time and writes a raised-cosine weight to the renderer on the same object at
 * each update.
 */
#include "content/demo/BlendShapeLoop.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace content {

float BlendShapeLoop::WeightAt(float seconds) const {
  // Guards the division below; a period of zero or less holds the weight at 0.
  if (period <= 0.0f) return 0.0f;
  const float phase = 2.0f * engine::PI * seconds / period;
  return maxWeight * (0.5f - 0.5f * std::cos(phase));
}

void BlendShapeLoop::Update() {
  elapsed_ += GetWorld().time.deltaTime;
  if (auto* renderer = gameObject.GetComponent<engine::SkinnedMeshRenderer>())
    renderer->SetBlendShapeWeight(shapeIndex, WeightAt(elapsed_));
}

}  // namespace content

/*
 * Starts an endless colour tween on its own object's renderer, and does nothing when there is
 * none.
 */
#include "game/operations/cutting/ShaveLine.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace Orvanta {

void ShaveLine::Start() {
  meshRenderer = gameObject.GetComponent<engine::Renderer>();
  engine::Renderer* renderer = meshRenderer.Get();
  if (!renderer) return;
  const std::string color(engine::Material::COLOR);
  const engine::Color white(1.0f);
  // One round lasts 3 x 0.5 = 1.5 seconds. The -1 repeats it without end, so the link to this
  // component is what bounds its life.
  pulse = engine::NewSequence()
              .Append(engine::DoColor(*renderer, color, white, PULSE_STEP))
              .Append(engine::DoColor(*renderer, color, targetColor, PULSE_STEP))
              .Append(engine::DoColor(*renderer, color, white, PULSE_STEP))
              .SetLoops(-1)
              .SetLink(*this);
}

}  // namespace Orvanta

/*
 * Fades a patch out and grows a ridge back to full scale, both from the same clamped ratio.
 */
#include "game/operations/grasping/CarambolaInjection.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace Orvanta {

namespace {
constexpr const char* OPACITY = "_opacity1";
}

// The full scale is read once, before anything shrinks it; a second reading would take the wilted
// size for the full one.
void CarambolaInjection::Capture() {
  engine::Transform* ridge = swelling.Get();
  if (captured || !ridge) return;
  captured = true;
  fullScale = ridge->LocalScale();
}

void CarambolaInjection::OnEnable() {
  Capture();
  if (IsFinished()) return;
  if (engine::Renderer* patch = carambolaMeshRenderer.Get()) patch->GetMaterial().SetFloat(OPACITY, 1.0f);
  if (engine::Transform* ridge = swelling.Get()) ridge->SetLocalScale(fullScale * WILTED_SCALE);
}

void CarambolaInjection::Inject(float injectionRatio) {
  Capture();
  const float r = std::clamp(injectionRatio, 0.0f, 1.0f);
  // At r = 0.5 the patch's opacity is 0.5 and the ridge has 0.35 + 0.65 * 0.5 = 0.675 of its full
  // size.
  if (engine::Renderer* patch = carambolaMeshRenderer.Get()) patch->GetMaterial().SetFloat(OPACITY, 1.0f - r);
  if (engine::Transform* ridge = swelling.Get())
    ridge->SetLocalScale(fullScale * (WILTED_SCALE + (1.0f - WILTED_SCALE) * r));
  Report(r);
}

}  // namespace Orvanta

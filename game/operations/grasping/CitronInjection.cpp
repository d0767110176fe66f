/*
 * Fades the green renderer out and lengthens the leg, both by the same clamped ratio.
 */
#include "game/operations/grasping/CitronInjection.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Orvanta {

namespace {
constexpr const char* OPACITY = "_opacity";
}

// Keeps the first scale it sees, before Stretch changes it; while leg is unset nothing is
// captured, so a later call can still do it.
void CitronInjection::Capture() {
  engine::Transform* limb = leg.Get();
  if (captured || !limb) return;
  captured = true;
  fullScale = limb->LocalScale();
}

void CitronInjection::OnEnable() {
  Capture();
  if (IsFinished()) return;
  for (engine::Renderer* part : {yellowLeg.Get(), greenLeg.Get()})
    if (part) part->GetMaterial().SetFloat(OPACITY, 1.0f);
  Stretch(0.0f);
}

// Only y changes: at r = 0.5 the leg has 0.6 + 0.4 * 0.5 = 0.8 of its full length.
void CitronInjection::Stretch(float r) {
  if (engine::Transform* limb = leg.Get())
    limb->SetLocalScale(engine::Vec3(fullScale.x, fullScale.y * (WEAK_LENGTH + (1.0f - WEAK_LENGTH) * r), fullScale.z));
}

void CitronInjection::Inject(float injectionRatio) {
  Capture();
  const float r = std::clamp(injectionRatio, 0.0f, 1.0f);
  if (engine::Renderer* green = greenLeg.Get()) green->GetMaterial().SetFloat(OPACITY, 1.0f - r);
  Stretch(r);
  Report(r);
}

}  // namespace Orvanta

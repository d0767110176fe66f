/*
 * Maps the clamped ratio onto the leaf's blend shape and colour, then reports it.
 */
#include "game/operations/grasping/PhysalisLeafInjection.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Orvanta {

namespace {
constexpr const char* COLOR_MULTIPLY = "_ColorMultiply";
}

void PhysalisLeafInjection::OnEnable() {
  myCollider = gameObject.GetComponent<engine::Collider>();
  // A finished leaf keeps its revived look and its disabled collider when it is enabled again;
  // otherwise this resets it to dry, with the same result if Start repeats it.
  if (IsFinished()) return;
  if (engine::SkinnedMeshRenderer* leaf = dryLeafSkinnedMesh.Get()) {
    leaf->GetMaterial().SetColor(COLOR_MULTIPLY, initialColor);  // its own copy
    leaf->SetBlendShapeWeight(0, 0.0f);
    leaf->gameObject.SetActive(true);
  }
  if (engine::Collider* collider = myCollider.Get()) collider->SetEnabled(true);
}

// At r = 0.25 the blend weight is 25 and the colour lies a quarter of the way from initialColor to
// targetColor.
void PhysalisLeafInjection::Revive(float r) {
  if (engine::SkinnedMeshRenderer* leaf = dryLeafSkinnedMesh.Get()) {
    leaf->SetBlendShapeWeight(0, r * MAX_BLEND_WEIGHT);
    leaf->GetMaterial().SetColor(COLOR_MULTIPLY, glm::mix(initialColor, targetColor, r));
  }
}

void PhysalisLeafInjection::Inject(float injectionRatio) {
  const float r = std::clamp(injectionRatio, 0.0f, 1.0f);
  Revive(r);
  Report(r);
}

}  // namespace Orvanta

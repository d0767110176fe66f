/*
 * Passes the clamped ratio to Revive, swaps the dry mesh for the fresh one at 1, then reports, so
 * whatever Report sets off comes after the swap.
 */
#include "game/operations/grasping/ArtichokeLeafInjection.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace Orvanta {

void ArtichokeLeafInjection::OnEnable() {
  PhysalisLeafInjection::OnEnable();
  // A finished leaf keeps its fresh mesh when it is enabled again.
  if (IsFinished()) return;
  if (engine::SkinnedMeshRenderer* fresh = freshLeafSkinnedMesh.Get()) fresh->gameObject.SetActive(false);
}

void ArtichokeLeafInjection::Inject(float injectionRatio) {
  const float r = std::clamp(injectionRatio, 0.0f, 1.0f);
  Revive(r);
  engine::SkinnedMeshRenderer* fresh = freshLeafSkinnedMesh.Get();
  // Skipped while the fresh mesh is already active; without a fresh mesh the dry one stays.
  if (r >= 1.0f && fresh && !fresh->gameObject.ActiveSelf()) {
    fresh->SetBlendShapeWeight(0, 0.0f);
    fresh->gameObject.SetActive(true);
    if (engine::SkinnedMeshRenderer* dry = dryLeafSkinnedMesh.Get()) dry->gameObject.SetActive(false);
  }
  Report(r);
}

}  // namespace Orvanta

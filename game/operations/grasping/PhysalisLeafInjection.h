#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/operations/grasping/IInject.h"

namespace engine {
class Collider;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Orvanta {

// A dry, drooping leaf of a physalis's lantern: as the syringe empties it straightens up (its blend
// shape 0 from 0 drooping to 100 upright) and its colour turns from `initialColor` to `targetColor`.
class PhysalisLeafInjection : public IInject {
 public:
  static constexpr float MAX_BLEND_WEIGHT = 100.0f;

  engine::Ref<engine::SkinnedMeshRenderer> dryLeafSkinnedMesh;
  engine::Color initialColor{0.62f, 0.45f, 0.25f, 1.0f};
  engine::Color targetColor{1.0f, 0.62f, 0.2f, 1.0f};

  void Inject(float injectionRatio) override;
  void OnEnable() override;
  void Start() override { OnEnable(); }  // fields set after it was enabled

 protected:
  void Revive(float r);
  engine::Ref<engine::Collider> myCollider;
};

}  // namespace Orvanta

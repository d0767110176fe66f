#pragma once
#include "engine/core/Ref.h"
#include "game/operations/grasping/PhysalisLeafInjection.h"

namespace Orvanta {

// A dry, drooping scale of an artichoke: it straightens and greens as the syringe empties, and once
// finished it gives way to a fresh, plump scale standing in its place.
class ArtichokeLeafInjection : public PhysalisLeafInjection {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> freshLeafSkinnedMesh;

  void Inject(float injectionRatio) override;
  void OnEnable() override;
  void Start() override { OnEnable(); }  // fields set after it was enabled
};

}  // namespace Orvanta

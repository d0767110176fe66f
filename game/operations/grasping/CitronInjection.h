#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/operations/grasping/IInject.h"

namespace engine {
class Renderer;
}

namespace Orvanta {

// One of a citron's little legs: it starts green and weak, and as the syringe empties the green
// fades to show the sunny yellow leg under it while the leg stretches to its full length.
class CitronInjection : public IInject {
 public:
  static constexpr float MAX_BLEND_WEIGHT = 100.0f;
  static constexpr float WEAK_LENGTH = 0.6f;  // of the leg's full length before the injection

  engine::Ref<engine::Renderer> yellowLeg;
  engine::Ref<engine::Renderer> greenLeg;  // over the yellow one ("_opacity" 1 green .. 0 yellow)
  engine::Ref<engine::Transform> leg;      // optional: the leg that stretches, from its hip

  void Inject(float injectionRatio) override;
  void OnEnable() override;
  void Start() override { OnEnable(); }  // fields set after it was enabled

 private:
  void Capture();
  void Stretch(float r);
  engine::Vec3 fullScale{1.0f};
  bool captured = false;
};

}  // namespace Orvanta

#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "game/operations/grasping/IInject.h"
#include "game/vocabulary/EOperationType.h"

namespace engine {
class Renderer;
class SpherePainter;
}  // namespace engine

namespace Orvanta {

// A point that shows its injection in one of two ways. Painting: the sphere painter on the point
// paints the stage's paintable surface in a growing spot, up to `maxRadius`. Colour swap: the point's
// own mesh pulses toward white while it waits, then swells toward `scale` and slides its texture by
// `yOffset` as the syringe empties.
class InjectionPointPainter : public IInject {
 public:
  static constexpr float PULSE_TIME = 0.8f;

  float maxRadius = 0.1f;
  bool isPaintable = true;
  float yOffset = 0.0f;
  engine::Vec3 scale{1.0f};

  void Inject(float injectionRatio) override;
  void OnOperationStart(EOperationType type);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Capture();
  void StopSwap();

  engine::Ref<engine::SpherePainter> paintSphere;
  engine::Ref<engine::Renderer> myRenderer;
  engine::Vec3 startScale{1.0f};
  float scaleDiff = 0.0f;
  engine::Vec2 startOffset{0.0f};
  engine::Color startColor{1.0f};
  engine::SequenceHandle colorChangeSequence;
  bool captured = false;
};

}  // namespace Orvanta

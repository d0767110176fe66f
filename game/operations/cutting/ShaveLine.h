#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class Renderer;
}

namespace Orvanta {

// The outline round the place to shave: from its first frame its colour pulses from white to
// `targetColor` and back, again and again, so the eye finds it.
class ShaveLine : public engine::Component {
 public:
  static constexpr float PULSE_STEP = 0.5f;  // seconds of each of the pulse's three legs

  engine::Color targetColor{1.0f};

  void Start() override;

 private:
  engine::Ref<engine::Renderer> meshRenderer;
  engine::SequenceHandle pulse;
};

}  // namespace Orvanta

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/input/EDirection.h"
#include "game/vocabulary/Constants.h"

namespace engine {
class Camera;
}

namespace Orvanta {

// Watches the primary pointer: raises a start and an end event for each touch and a direction for
// every drag step of more than a few pixels. Screen y grows upwards.
class InputController : public engine::Component {
 public:
  static constexpr float DRAG_THRESHOLD = 5.0f;  // pixels a step must exceed along its main direction

  engine::Ref<engine::Camera> inputCam;

  static inline engine::Event<EDirection> onDrag;
  static inline engine::Event<> onTouchStart;
  static inline engine::Event<> onTouchEnd;

  static void ClearStaticEvents();

  // The current touch began on the patient.
  bool HitToFruit() const { return hitToFruit; }

  void Awake() override;
  void Update() override;

 private:
  void CastAtPatient(engine::Vec2 screenPoint);
  void RaiseDragStep(engine::Vec2 step) const;

  engine::Ray ray;
  engine::RaycastHit hit;
  int fruitLayer = 1 << Constants::FRUIT_LAYER;
  engine::Vec3 lastMousePos{0.0f};
  bool hitToFruit = false;
};

}  // namespace Orvanta

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/ClockTime.h"

namespace engine {
class Transform;
}

namespace Orvanta {

// A wall clock with hour, minute and second hands at the device's local time, moving every frame.
// Each hand turns about its local z; at rotation 0 it points to twelve.
class Clock3D : public engine::Component {
 public:
  engine::Ref<engine::Transform> hoursTransform;
  engine::Ref<engine::Transform> minutesTransform;
  engine::Ref<engine::Transform> secondsTransform;
  ClockSource timeSource;  // the device's clock when unset

  void Awake() override;
  void Update() override;

 private:
  void SetHands();
};

// Turns a hand to `degrees` about its local z.
void SetHandAngle(engine::Transform* hand, float degrees);

}  // namespace Orvanta

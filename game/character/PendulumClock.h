#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/ClockTime.h"

namespace engine {
class Transform;
}

namespace Orvanta {

// A case clock with hour and minute hands at the device's local time and a pendulum swinging
// between +30 and -30 degrees, two seconds a swing, for as long as the clock exists.
class PendulumClock : public engine::Component {
 public:
  static constexpr float SWING_DEGREES = 30.0f;
  static constexpr float SWING_SECONDS = 2.0f;

  engine::Ref<engine::Transform> hoursTransform;
  engine::Ref<engine::Transform> minutesTransform;
  engine::Ref<engine::Transform> pendulum;
  ClockSource timeSource;  // the device's clock when unset

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetHands();
  void SwingIt(float arc);
};

}  // namespace Orvanta

/*
 * Sets two hands from the time source on each update, while the pendulum runs apart from that on a
 * chain of tweens, each starting the next with the opposite angle.
 */
#include "game/character/PendulumClock.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/character/Clock3D.h"

namespace Orvanta {

void PendulumClock::Awake() {
  if (!timeSource) timeSource = DeviceClock(GetWorld());
  SetHands();
}

void PendulumClock::Start() { SwingIt(SWING_DEGREES); }

void PendulumClock::Update() { SetHands(); }

void PendulumClock::SetHands() {
  const ClockAngles angles = ClockAngles::At(timeSource());
  SetHandAngle(hoursTransform.Get(), angles.hours);
  SetHandAngle(minutesTransform.Get(), angles.minutes);
}

void PendulumClock::SwingIt(float arc) {
  engine::Transform* swing = pendulum.Get();
  if (!swing) return;
  // The first swing starts from the authored rotation; later ones cover 60 degrees. The callback
  // holds a Ref, so the chain ends if the clock is gone when a swing completes.
  engine::DoLocalRotate(*swing, engine::Vec3(0.0f, 0.0f, arc), SWING_SECONDS)
      .SetEase(engine::EEase::Linear)
      .OnComplete([self = engine::Ref<PendulumClock>(this), arc] {
        if (self) self->SwingIt(-arc);
      });
}

}  // namespace Orvanta

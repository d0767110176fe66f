/*
 * Reads the time source once per update and turns the three hands to the angles worked out from
 * it. Awake poses them too, so they are right before the first Update.
 */
#include "game/character/Clock3D.h"

#include "engine/core/Transform.h"

namespace Orvanta {

void SetHandAngle(engine::Transform* hand, float degrees) {
  if (hand) hand->SetLocalRotation(engine::AngleAxis(degrees, engine::Vec3(0, 0, 1)));
}

void Clock3D::Awake() {
  if (!timeSource) timeSource = DeviceClock(GetWorld());
  SetHands();
}

void Clock3D::Update() { SetHands(); }

void Clock3D::SetHands() {
  const ClockAngles angles = ClockAngles::At(timeSource());
  SetHandAngle(hoursTransform.Get(), angles.hours);
  SetHandAngle(minutesTransform.Get(), angles.minutes);
  SetHandAngle(secondsTransform.Get(), angles.seconds);
}

}  // namespace Orvanta

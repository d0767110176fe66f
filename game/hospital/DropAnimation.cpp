/*
 * Lifts the object above its place and tweens it back down to the spot it was authored at, or
 * shows it there at once when the time scale is 0.
 */
#include "game/hospital/DropAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace Orvanta::Hospital {

engine::TweenHandle DropAnimation::Play(float timeScale) {
  engine::Transform& t = gameObject.transform;
  // Read before the lift below, because this is the landing point.
  const engine::Vec3 place = t.Position();
  const float replaceWait = ReplaceOlderObjects(timeScale);
  if (timeScale == 0.0f) gameObject.SetActive(true);
  else t.SetPosition(place + engine::Vec3(0.0f, _yOffset, 0.0f));
  engine::TweenHandle tween =
      engine::DoMove(t, place, _animationDuration * timeScale).SetDelay(DelayFor(timeScale, 0.0f, replaceWait));
  ShowOnStart(tween);
  return tween;
}

}  // namespace Orvanta::Hospital

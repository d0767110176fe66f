/*
 * Grows the object between two uniform scales after a delay, or sets the final scale and shows the
 * object at once when the time scale is 0.
 */
#include "game/hospital/ScaleAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace Orvanta::Hospital {

engine::TweenHandle ScaleAnimation::Play(float timeScale) {
  engine::Transform& t = gameObject.transform;
  const float replaceWait = ReplaceOlderObjects(timeScale);
  if (timeScale == 0.0f) {
    t.SetLocalScale(engine::Vec3(_targetScale));
    gameObject.SetActive(true);
  } else {
    // Set before the tween's delay runs, so the object has its starting size when ShowOnStart
    // reveals it.
    t.SetLocalScale(engine::Vec3(_startScale));
  }
  engine::TweenHandle tween = engine::DoScale(t, _targetScale, _animationDuration * timeScale)
                                  .SetDelay(DelayFor(timeScale, SCALE_DELAY, replaceWait))
                                  .SetEase(_easeType);
  ShowOnStart(tween);
  return tween;
}

}  // namespace Orvanta::Hospital

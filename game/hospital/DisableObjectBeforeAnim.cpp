/*
 * Scales each listed object that still exists to 0, done 0.8 seconds after the call; the InBack
 * ease swells it slightly first.
 */
#include "game/hospital/DisableObjectBeforeAnim.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace Orvanta::Hospital {

void DisableObjectBeforeAnim::Disable(float /*timeScale*/) {
  for (const engine::Ref<engine::SceneObject>& object : _objects)
    if (object)
      engine::DoScale(object->transform, 0.0f, SHRINK_SECONDS).SetDelay(SHRINK_DELAY).SetEase(engine::EEase::InBack);
}

}  // namespace Orvanta::Hospital

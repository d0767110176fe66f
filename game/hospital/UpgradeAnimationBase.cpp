/*
 * Holds the steps the entrances share: shrinking replaced objects, adding up the delay and
 * revealing the object as its tween starts.
 */
#include "game/hospital/UpgradeAnimationBase.h"

#include "engine/core/SceneObject.h"
#include "game/hospital/DisableObjectBeforeAnim.h"

namespace Orvanta::Hospital {

float UpgradeAnimationBase::ReplaceOlderObjects(float timeScale) {
  DisableObjectBeforeAnim* older = gameObject.GetComponent<DisableObjectBeforeAnim>();
  if (!older) return 0.0f;
  older->Disable(timeScale);
  return REPLACE_DELAY;
}

float UpgradeAnimationBase::DelayFor(float timeScale, float extra, float replaceWait) const {
  if (timeScale == 0.0f) return 0.0f;
  // A drop with no authored delay that replaces older objects waits 0 + 0.5 + 0 + 0.3 = 0.8 s.
  return _animationDelay + BASE_DELAY + extra + replaceWait;
}

void UpgradeAnimationBase::ShowOnStart(engine::TweenHandle tween) {
  tween.OnStart([object = engine::Ref<engine::SceneObject>(&gameObject)] {
    if (object) object->SetActive(true);
  });
}

}  // namespace Orvanta::Hospital

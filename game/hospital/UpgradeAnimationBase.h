#pragma once
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace Orvanta::Hospital {

class DisableObjectBeforeAnim;

// The entrance of one object of an upgrade piece. Play(1) brings it in animated after its delay;
// Play(0) puts it in place at once. Either way the object is shown when its tween starts. The
// delay is the same at every play of the hospital, so a piece comes in as quickly the tenth time.
class UpgradeAnimationBase : public engine::Component {
 public:
  static constexpr float BASE_DELAY = 0.5f;     // added to every authored delay
  static constexpr float REPLACE_DELAY = 0.3f;  // more while the older objects shrink away

  float _animationDuration = 0.6f;  // seconds
  float _animationDelay = 0.0f;     // seconds

  virtual engine::TweenHandle Play(float timeScale) = 0;

 protected:
  // Starts the shrink of the objects this one replaces; the extra wait it needs before coming in.
  float ReplaceOlderObjects(float timeScale);
  // The wait before an animated entrance: the authored delay, `extra` and the shrink's wait.
  float DelayFor(float timeScale, float extra, float replaceWait) const;
  void ShowOnStart(engine::TweenHandle tween);
};

}  // namespace Orvanta::Hospital

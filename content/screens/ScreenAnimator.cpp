/*
 * Animates a UI element's appearance and idle pulse through tweens. OnEnable records the resting
 * scale and position and starts the appear tween; its completion calls FinishAppearing, which
 * starts the pulse. The pop and pulse tweens write factors, and LateUpdate multiplies those with
 * the button's factor onto the resting scale, so the effects combine. The slide tween moves the
 * anchored position directly.
 */
#include "content/screens/ScreenAnimator.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace content {

using namespace engine;

float ScreenAnimator::ScaleFactor() const {
  const Button* button = button_.Get();
  return popFactor_ * pulseFactor_ * (button ? button->JuiceFactor() : 1.0f);
}

void ScreenAnimator::Awake() {
  button_ = gameObject.GetComponent<Button>();
  rect_ = gameObject.GetComponent<RectTransform>();
}

void ScreenAnimator::OnEnable() {
  restScale_ = transform.LocalScale();
  if (RectTransform* rect = rect_.Get()) restPosition_ = rect->anchoredPosition;
  // Reset before ScaleFactor() is read below, so lastFactor_ starts from the button's factor
  // alone.
  popFactor_ = pulseFactor_ = 1.0f;
  lastFactor_ = ScaleFactor();
  const float duration = std::max(appearDuration, 0.0f);
  if (appear == EAppear::Pop) {
    appearing_ = true;
    popFactor_ = 0.0f;
    ApplyScale();  // hidden from the first frame on, not only from the first tween update
    appearTween_ =
        TweenTo<float>(
            TweenTarget(*this), [this] { return popFactor_; }, [this](float f) { popFactor_ = f; }, 1.0f, duration)
            .From(0.0f)
            .SetEase(appearEase)
            .SetDelay(appearDelay)
            .SetUpdate(true)
            .OnComplete([this] { FinishAppearing(); });
  } else if (appear == EAppear::Slide && rect_) {
    appearing_ = true;
    appearTween_ = DoAnchorPos(*rect_, restPosition_, duration)
                       .From(restPosition_ + slideFrom)
                       .SetEase(appearEase)
                       .SetDelay(appearDelay)
                       .SetUpdate(true)
                       .OnComplete([this] { FinishAppearing(); });
  } else {
    StartPulse();
  }
}

void ScreenAnimator::FinishAppearing() {
  appearing_ = false;
  StartPulse();
}

void ScreenAnimator::StartPulse() {
  if (!pulse || pulsePeriod <= 0.0f) return;
  pulsing_ = true;
  // One leg takes half the period: 1.2 seconds means 0.6 up and 0.6 back, looping until OnDisable
  // kills it.
  pulseTween_ = TweenTo<float>(
                    TweenTarget(*this), [this] { return pulseFactor_; }, [this](float f) { pulseFactor_ = f; },
                    pulseScale, 0.5f * pulsePeriod)
                    .From(1.0f)
                    .SetEase(EEase::InOutSine)
                    .SetLoops(-1, ELoopType::Yoyo)
                    .SetUpdate(true);
}

void ScreenAnimator::OnDisable() {
  // Read before the flags are cleared; an interrupted slide leaves the rect short of its resting
  // place.
  const bool slid = appearing_ && appear == EAppear::Slide;
  appearTween_.Kill();
  pulseTween_.Kill();
  appearing_ = pulsing_ = false;
  popFactor_ = pulseFactor_ = lastFactor_ = 1.0f;
  // OnEnable takes the current scale as the resting one, so a leftover factor would build up with
  // each showing.
  transform.SetLocalScale(restScale_);
  if (RectTransform* rect = rect_.Get(); rect && slid) rect->anchoredPosition = restPosition_;
}

void ScreenAnimator::ApplyScale() {
  lastFactor_ = ScaleFactor();
  transform.SetLocalScale(restScale_ * lastFactor_);
}

void ScreenAnimator::LateUpdate() {
  // A button writes its own scale while pressed; writing after it keeps the appear and the pulse.
  if (appearing_ || pulsing_ || ScaleFactor() != lastFactor_) ApplyScale();
}

}  // namespace content

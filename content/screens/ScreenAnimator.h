#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace content {

enum class EAppear { None, Pop, Slide };

// Juice for a screen element. Each time the element becomes active it appears: it pops in from
// nothing to its size, or slides in from `slideFrom` (an offset from where it rests), after
// `appearDelay`. Then, with `pulse` on, it breathes: its scale swings up to `pulseScale` and back
// every `pulsePeriod` seconds. Runs in unscaled time, like buttons. While it animates it owns the
// object's scale, multiplying in the press shrink of a button on the same object so both show;
// when the element is hidden it goes back to its resting scale and place at once.
class ScreenAnimator : public engine::Component {
 public:
  EAppear appear = EAppear::None;
  float appearDuration = 0.35f;
  float appearDelay = 0.0f;
  engine::EEase appearEase = engine::EEase::OutBack;
  engine::Vec2 slideFrom{0.0f, -600.0f};

  bool pulse = false;
  float pulseScale = 1.06f;
  float pulsePeriod = 1.2f;

  bool IsAppearing() const { return appearing_; }
  bool IsPulsing() const { return pulsing_; }
  float ScaleFactor() const;  // the factor on the resting scale this frame, press shrink included

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void StartPulse();
  void FinishAppearing();
  void ApplyScale();

  engine::Ref<engine::Button> button_;
  engine::Ref<engine::RectTransform> rect_;
  engine::Vec3 restScale_{1.0f};
  engine::Vec2 restPosition_{0.0f};
  float popFactor_ = 1.0f;
  float pulseFactor_ = 1.0f;
  float lastFactor_ = 1.0f;
  bool appearing_ = false;
  bool pulsing_ = false;
  engine::TweenHandle appearTween_;
  engine::TweenHandle pulseTween_;
};

}  // namespace content

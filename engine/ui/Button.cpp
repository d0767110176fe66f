/*
 * Turns the pressed and interactable state into a tint and a scale. Update advances both each
 * frame, while enabling, starting and disabling snap the tint without a fade. The scale is always
 * restScale_ times juice_, and restScale_ is captured as juice_ leaves 1.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = gameObject.GetComponent<Graphic>();
}

Color Button::TargetTint() const {
  if (!IsInteractable()) return colors.disabled;
  if (IsPressed()) return colors.pressed;
  return colors.normal;
}

void Button::SnapTint(Color tint) {
  tintFrom_ = tintTo_ = tint;
  // Counts the fade as finished, so the next AdvanceTint does not start one.
  tintElapsed_ = colors.fadeDuration;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(tint);
}

void Button::OnEnable() { SnapTint(TargetTint()); }

void Button::Start() {
  if (!targetGraphic) targetGraphic = gameObject.GetComponent<Graphic>();
  SnapTint(TargetTint());
}

void Button::AdvanceTint(float dt) {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  const Color target = TargetTint();
  if (target != tintTo_) {
    // Starts from the tint on show, so a press released halfway through its fade does not jump.
    tintFrom_ = g->Tint();
    tintTo_ = target;
    tintElapsed_ = 0.0f;
  }
  tintElapsed_ += dt;
  const float t = colors.fadeDuration > 0.0f ? Clamp01(tintElapsed_ / colors.fadeDuration) : 1.0f;
  g->SetTint(t >= 1.0f ? tintTo_ : Lerp(tintFrom_, tintTo_, t));
}

void Button::AdvanceJuice(float dt) {
  const float target = pressJuice && IsPressed() ? pressedScale : 1.0f;
  if (juice_ == target) return;
  // Captured only at rest; taking it mid-press would shrink an already shrunken scale.
  if (juice_ == 1.0f) restScale_ = transform.LocalScale();  // leaving rest: remember the scale to return to
  // With the defaults, 0.05 / 0.08 = 0.625 per second.
  const float speed = juiceDuration > 0.0f ? std::abs(1.0f - pressedScale) / juiceDuration : 1e9f;
  juice_ = MoveTowards(juice_, target, speed * dt);
  transform.SetLocalScale(restScale_ * juice_);
}

void Button::Update() {
  const float dt = GetWorld().time.unscaledDeltaTime;
  AdvanceTint(dt);
  AdvanceJuice(dt);
}

void Button::OnDisable() {
  Selectable::OnDisable();
  if (juice_ != 1.0f) {
    juice_ = 1.0f;
    transform.SetLocalScale(restScale_);
  }
  SnapTint(colors.normal);
}

void Button::OnPointerClick() {
  IClickFeedback* const feedback = clickFeedback;
  const std::uint64_t mark = feedback ? feedback->BeforeClick() : 0;
  onClick.Raise();
  // A handler may have replaced or cleared the feedback, in which case the mark belongs to nobody
  // and the old pointer is not called.
  if (feedback && clickFeedback == feedback) feedback->AfterClick(mark);
}

}  // namespace engine

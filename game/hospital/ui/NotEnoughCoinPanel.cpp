/*
 * Plays one floating text notice on demand. Awake caches the text, its outline and its authored
 * place; Show puts them back and starts a rise together with a fade. Callers reach the panel
 * through the shared Instance.
 */
#include "game/hospital/ui/NotEnoughCoinPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Orvanta::Hospital::UI {

void NotEnoughCoinPanel::Awake() {
  Instance = this;
  _text = gameObject.GetComponent<engine::Text>();
  _outline = gameObject.GetComponent<engine::Outline>();
  _rectTransform = gameObject.GetComponent<engine::RectTransform>();
  if (_rectTransform) _initialPosition = _rectTransform->anchoredPosition;
}

void NotEnoughCoinPanel::OnDestroy() {
  _animation.Kill();
  // Another panel may have taken over Instance since Awake, so only this panel's own entry is
  // cleared.
  if (Instance.Get() == this) Instance.Reset();
}

void NotEnoughCoinPanel::SetOpacity(float alpha) {
  if (engine::Text* text = _text.Get()) text->color.a = alpha;
  if (engine::Outline* outline = _outline.Get()) outline->effectColor.a = alpha;
}

void NotEnoughCoinPanel::Show() {
  engine::RectTransform* rect = _rectTransform.Get();
  if (rect) rect->anchoredPosition = _initialPosition;
  SetOpacity(1.0f);
  _animation.Kill();
  // With the delays added up, the fade runs from 0.4 to 1.9 s after the call and the rise from 0.1
  // to 2.1 s, so the text is gone before it stops moving.
  _animation = engine::NewSequence().SetDelay(START_DELAY);
  if (engine::Text* text = _text.Get())
    _animation.Insert(0.0f, engine::DoFade(*text, 0.0f, FADE_SECONDS).SetDelay(FADE_DELAY));
  if (engine::Outline* outline = _outline.Get())
    _animation.Insert(0.0f, engine::TweenTo<float>(
                                *outline, [outline] { return outline->effectColor.a; },
                                [outline](float a) { outline->effectColor.a = a; }, 0.0f, FADE_SECONDS)
                                .SetDelay(FADE_DELAY));
  if (rect)
    _animation.Insert(0.0f, engine::DoAnchorPos(*rect, engine::Vec2(0.0f, _initialPosition.y + RISE), RISE_SECONDS));
}

}  // namespace Orvanta::Hospital::UI

/*
 * Builds tweens that read and write one property of a component through a pair of lambdas. The
 * public functions differ in the property they bind; Make does the shared work of creating the
 * tween in the target's world.
 */
#include "engine/ui/UiTweens.h"

#include <functional>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <Tweenable T>
ValueTweenHandle<T> Make(Component& target, std::function<T()> getter, std::function<void(T)> setter, T end,
                         float duration) {
  // The tween is registered with the manager of the component's own world, and the handle receives
  // its address.
  TweenManager& manager = target.GetWorld().Service<TweenManager>();
  return ValueTweenHandle<T>(
      &manager.Create<ValueTween<T>>(TweenTarget(target), std::move(getter), std::move(setter), end, duration));
}
}  // namespace

ValueTweenHandle<Vec2> DoAnchorPos(RectTransform& rect, Vec2 end, float duration) {
  // The lambdas hold the component by reference, so the tween must not run after the component is
  // gone; passing it as the target ties the two together.
  return Make<Vec2>(
      rect, [&rect] { return rect.anchoredPosition; }, [&rect](Vec2 p) { rect.anchoredPosition = p; }, end, duration);
}

ValueTweenHandle<Vec4> DoColor(Graphic& graphic, Color end, float duration) {
  return Make<Vec4>(
      graphic, [&graphic] { return graphic.color; }, [&graphic](Vec4 c) { graphic.color = c; }, end, duration);
}

// Writes the alpha channel alone. DoColor writes alpha too, so when both run on one graphic the
// later write wins.
ValueTweenHandle<float> DoFade(Graphic& graphic, float endAlpha, float duration) {
  return Make<float>(
      graphic, [&graphic] { return graphic.color.a; }, [&graphic](float a) { graphic.color.a = a; }, endAlpha,
      duration);
}

ValueTweenHandle<float> DoFillAmount(Image& image, float end, float duration) {
  return Make<float>(
      image, [&image] { return image.fillAmount; }, [&image](float f) { image.fillAmount = f; }, end, duration);
}

ValueTweenHandle<float> DoCanvasGroupFade(CanvasGroup& group, float endAlpha, float duration) {
  return Make<float>(
      group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, endAlpha, duration);
}

}  // namespace engine

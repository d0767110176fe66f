#pragma once
#include "engine/math/Math.h"
#include "engine/tween/ValueTweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tween shortcuts for the user interface. Each tween's target is the component itself, so
// KillTweensOf(component) stops it and destroying the component drops it.
ValueTweenHandle<Vec2> DoAnchorPos(RectTransform& rect, Vec2 end, float duration);
ValueTweenHandle<Vec4> DoColor(Graphic& graphic, Color end, float duration);
ValueTweenHandle<float> DoFade(Graphic& graphic, float endAlpha, float duration);
ValueTweenHandle<float> DoFillAmount(Image& image, float end, float duration);
ValueTweenHandle<float> DoCanvasGroupFade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace engine

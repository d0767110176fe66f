/*
 * Gives a rect one of two placements by comparing the width and height of its parent canvas.
 * OnEnable applies the match at once, and LateUpdate applies again when the shape flips.
 */
#include "content/screens/AspectPlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace content {

using namespace engine;

void AspectPlacement::OnEnable() {
  rect_ = gameObject.GetComponent<RectTransform>();
  Apply(ScreenIsLandscape());
}

void AspectPlacement::LateUpdate() {
  const bool isLandscape = ScreenIsLandscape();
  if (!applied_ || isLandscape != landscape_) Apply(isLandscape);
}

bool AspectPlacement::ScreenIsLandscape() const {
  const Canvas* canvas = gameObject.GetComponentInParent<Canvas>();
  // No canvas counts as portrait, as does a square one.
  if (!canvas) return false;
  const Vec2 size = canvas->Size();
  return size.x > size.y;
}

void AspectPlacement::Apply(bool isLandscape) {
  RectTransform* rect = rect_.Get();
  // applied_ keeps its value here, so if nothing was applied yet, LateUpdate tries again.
  if (!rect) return;
  const Place& place = isLandscape ? landscape : portrait;
  rect->Place(place.anchorMin, place.anchorMax, place.pivot, place.position, place.size);
  landscape_ = isLandscape;
  applied_ = true;
}

}  // namespace content

/*
 * Shows a hand that glides from a bottom point to a top point, over and over, until it is
 * disabled. Enable takes world points: a hand with a rect transform gets them converted to
 * anchored positions through the main camera, while any other hand moves in world space. Bind has
 * to come first, since Enable does nothing without a hand.
 */
#include "game/ui/SwipeTutorial.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

void SwipeTutorial::Bind(engine::SceneObject& screenRoot) {
  if (engine::SceneObject* object = ScreenPath::Find(screenRoot, "SwipeTutorial/hand")) hand = object->transform;
  // Binding while a hint is running leaves the hand visible.
  if (!isActive) SetHandShown(false);
}

void SwipeTutorial::Start() {
  // A hint enabled in the frame it was made keeps its hand.
  if (!isActive) SetHandShown(false);
}

void SwipeTutorial::SetHandShown(bool shown) {
  if (engine::Transform* t = hand.Get()) t->Owner().SetActive(shown);
}

void SwipeTutorial::Enable(bool, engine::Transform& topPoint, engine::Transform& bottomPoint) {
  engine::Transform* handTransform = hand.Get();
  if (!handTransform) return;
  // Enabled again for the next wound: one motion, never two fighting over the hand.
  move.Kill();
  isActive = true;
  SetHandShown(true);
  if (engine::RectTransform* rect = handTransform->Owner().GetComponent<engine::RectTransform>()) {
    engine::Vec2 top{0.0f};
    engine::Vec2 bottom{0.0f};
    if (!ToAnchoredPosition(topPoint.Position(), top) || !ToAnchoredPosition(bottomPoint.Position(), bottom)) return;
    // The motion starts at the bottom point and ends at the top, and the loop count of -1 repeats
    // it until Disable kills it.
    move = engine::DoAnchorPos(*rect, top, MOVE_SECONDS)
               .From(bottom)
               .SetLoops(-1)
               .SetDelay(FIRST_LOOP_DELAY)
               .SetLink(*this);
    return;
  }
  move = engine::DoMove(*handTransform, topPoint.Position(), MOVE_SECONDS)
             .From(bottomPoint.Position())
             .SetLoops(-1)
             .SetDelay(FIRST_LOOP_DELAY)
             .SetLink(*this);
}

void SwipeTutorial::Disable() {
  if (!isActive) return;
  isActive = false;
  move.Kill();
  SetHandShown(false);
}

bool SwipeTutorial::ToAnchoredPosition(engine::Vec3 world, engine::Vec2& anchored) const {
  const engine::Transform* handTransform = hand.Get();
  engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (!handTransform || !camera) return false;
  const engine::SceneObject& handObject = handTransform->Owner();
  const engine::RectTransform* rect = handObject.GetComponent<engine::RectTransform>();
  const engine::RectTransform::Pose parent = engine::RectTransform::ParentPoseOf(handObject);
  engine::Vec2 local{0.0f};
  if (!rect || !parent.ToLocal(engine::Vec2(camera->WorldToScreenPoint(world)), local)) return false;
  const engine::Vec2 anchorLow = parent.rect.PointAt(rect->anchorMin);
  const engine::Vec2 anchorHigh = parent.rect.PointAt(rect->anchorMax);
  // An anchored position is measured from the point the pivot picks between the two anchors. With
  // anchors at x 0 and 400 and a pivot of 0.5 that point is 200, so a local x of 260 becomes 60.
  // When both anchors coincide, the pivot makes no difference.
  anchored = local - (anchorLow + (anchorHigh - anchorLow) * rect->pivot);
  return true;
}

}  // namespace Orvanta::UI

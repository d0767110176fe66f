#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Orvanta::UI {

// A hand that moves again and again from one point to another to show a swipe. A hand in the
// scene moves between the two points themselves; a hand on a screen moves between the places
// where the main camera sees them.
//
// For the built "tutorial" screen: add it on "SwipeTutorial" and bind it to the screen's root.
class SwipeTutorial : public engine::Component {
 public:
  static constexpr float MOVE_SECONDS = 1.5f;
  static constexpr float FIRST_LOOP_DELAY = 1.0f;

  engine::Ref<engine::Transform> hand;

  void Bind(engine::SceneObject& screenRoot);

  // Moves the hand from `bottomPoint` to `topPoint` in a loop. `isGoingUp` does not change the motion.
  void Enable(bool isGoingUp, engine::Transform& topPoint, engine::Transform& bottomPoint);
  void Disable();

  bool IsActive() const { return isActive; }

  void Start() override;

 private:
  void SetHandShown(bool shown);
  // Where a world point shows, as an anchored position of the hand on its screen; false without a camera.
  bool ToAnchoredPosition(engine::Vec3 world, engine::Vec2& anchored) const;

  bool isActive = false;
  engine::TweenHandle move;
};

}  // namespace Orvanta::UI

#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/tools/ToolController.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace Orvanta {
class StitchController;
}

namespace Orvanta::OperationTools {

// The scalpel. It hovers over the start of the cut in progress; a touch lowers the blade onto the
// skin (0.5 seconds), after which finger steps along the cut's axis (toward +X on an X cut, toward
// -Z on a Z cut) are reported through `onDrag` and the blade follows `currentSlicePosition`; a
// lift raises it back to its hover point. Steps are read on the horizontal plane through the blade
// as it touched the skin, from where the finger was at the very moment it landed, so that a slow
// frame neither loses nor adds travel.
class ScalpelController : public ToolController {
 public:
  static constexpr float HOVER_HEIGHT = 1.3f;    // world height of the blade between touches
  static constexpr float HOVER_OFFSET_X = 0.1f;  // the hover point sits this far to +X of the cut
  static constexpr float DESCENT_TIME = 0.5f;
  static constexpr float LIFT_TIME = 0.5f;
  static constexpr float FOLLOW_SPEED = 10.0f;  // world units per second toward currentSlicePosition
  static constexpr float HAPTIC_INTERVAL = 0.05f;

  // The finger's displacement of one accepted step: the previous point minus the current one, on
  // the drag plane (so an X step has d.x < 0 and a Z step d.z > 0).
  engine::Event<engine::Vec3> onDrag;

  using ToolController::InitController;
  // Glides in to hover over `position` (the cut's start) turned to `rotation`, and tells the stitch
  // tool to switch itself off.
  void InitController(engine::Vec3 position, engine::Quat rotation, EDragAxis axis) override;
  void ResetController() override;

  void OnTouchBegan();
  void OnTouchEnded();
  // The same lift, handing the scalpel over: it reports no touches until the next glide in has
  // ended, and `onLifted` runs when the lift ends.
  void OnTouchEnded(std::function<void()> onLifted);
  engine::TweenHandle GoDown(std::function<void()> onDown);
  engine::TweenHandle GoUp(std::function<void()> onUp);
  void SliceTo(engine::Vec3 position) { currentSlicePosition = position; }
  // Where the blade waits above a point of the cut: offset by `lift`, or, without one, at
  // HOVER_HEIGHT and HOVER_OFFSET_X to +X. Applies from the next glide in or lift.
  void SetHoverLift(std::optional<engine::Vec3> lift) { hoverLift = lift; }
  engine::Vec3 HoverOver(engine::Vec3 point) const;
  // A touch lowered the blade and it has not landed yet.
  bool IsDescending() const { return goDownTween.IsActive(); }

  // Switches the scalpel off where it stands: no touches, no steps, no haptics, no drag handlers.
  void Disable();
  void OnLevelComplete(int level, const std::vector<LevelCompleteReward>& rewards);

  engine::Vec3 CurrentSlicePosition() const { return currentSlicePosition; }
  engine::Vec3 ClickPosPrevious() const { return clickPosPrevious; }
  bool IsReadyToRay() const { return isReadyToRay; }
  bool ShouldMove() const { return shouldMove; }
  bool IsVibrating() const { return _vibration; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  engine::Vec3 currentSlicePosition{0.0f};
  engine::TweenHandle goUpTween;
  engine::TweenHandle goDownTween;
  engine::Vec3 clickPosPrevious{0.0f};
  engine::Vec3 clickPosCurrent{0.0f};  // the finger's point in the last frame it met the drag plane
  bool isReadyToRay = false;
  bool _vibration = false;
  engine::RoutineHandle _hapticCoroutine;
  engine::Ref<StitchController> _stitchController;
  bool shouldMove = false;

 private:
  // The finger's point on the drag plane, through the screen point one pixel above the pointer;
  // none when the ray does not meet the plane.
  std::optional<engine::Vec3> FingerPoint() const;
  StitchController* FindStitchController() const;
  bool IsAlongCut(engine::Vec3 step) const;
  void StopFeedback();
  engine::Routine Haptic();
  void FollowDescent();
  void Land();

  engine::Plane dragPlane;
  bool hasClickPos = false;
  std::optional<engine::Vec3> hoverLift;
  // The finger on the landing plane in the last two frames of the descent, and the descent's
  // time so far: at landing the start of the drag is read between them.
  std::optional<engine::Vec3> descentFingerBefore, descentFinger;
  float descentTime = 0.0f;
};

}  // namespace Orvanta::OperationTools

#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "game/vocabulary/Constants.h"
#include "game/vocabulary/EDragAxis.h"

namespace engine {
class Camera;
}

namespace Orvanta::OperationTools {

// Base of the draggable tools. A tool rests on the tray; InitController glides it to its working
// position (1 second), after which it is active and reports the primary pointer going down and up;
// ResetController deactivates it at once and glides it back to the tray pose it was created with.
// The base moves nothing on drags: each tool reads the pointer its own way along `dragAxis`.
// A touch that begins on a button the player can press is the button's, release included: the
// tool reports neither.
//
// Build the tool's object inactive and place it before showing it: the tray pose is read when the
// component wakes. Subclasses overriding one InitController form bring the others back into view
// with `using ToolController::InitController;`.
class ToolController : public engine::Component {
 public:
  static constexpr float GLIDE_IN_TIME = 1.0f;

  engine::Event<> onTouchBegan;
  engine::Event<> onTouchEnded;

  // Rotation as Euler angles in degrees; goes through the rotation form.
  virtual void InitController(engine::Vec3 _initPosition, engine::Vec3 _initRotation, EDragAxis _dragAxis);
  virtual void InitController(engine::Vec3 _initPosition, engine::Quat _initRotation, EDragAxis _dragAxis);
  // When the glide ends the tool is active first, then `moveEndCallback` runs (if given).
  virtual void InitController(engine::Vec3 _initPosition, engine::Quat _initRotation,
                              std::function<void()> moveEndCallback, EDragAxis _dragAxis);
  // A glide of the tool's world position, default easing, calling back when it ends.
  virtual engine::TweenHandle MoveTo(engine::Vec3 _targetPosition, std::function<void()> completeCallback,
                                     float moveTime);
  virtual void ResetController();

  bool IsActive() const { return isActive; }
  EDragAxis DragAxis() const { return dragAxis; }
  engine::Vec3 InitPosition() const { return initPosition; }
  engine::Quat InitRotation() const { return initRotation; }
  engine::Vec3 StartPosition() const { return startPosition; }
  engine::Quat StartRotation() const { return startRotation; }

  void Awake() override;
  void Update() override;

 protected:
  engine::Transform& myTransform{transform};
  engine::Vec3 initPosition{0.0f};
  engine::Quat initRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 startPosition{0.0f};
  engine::Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<engine::Camera> controllerCam;
  int fruitLayer = 1 << Constants::FRUIT_LAYER;
  bool isActive = false;
  float timeToReturnTray = 1.0f;
  float timeToMoveInitPosition = 1.0f;  // authored; the glide in always takes GLIDE_IN_TIME
  EDragAxis dragAxis = EDragAxis::None;
  engine::TweenHandle moveTween;
  engine::SequenceHandle returnTween;

 private:
  // The work shared by the rotation and callback forms, so that overriding one never runs the other.
  void GlideIn(engine::Vec3 _initPosition, engine::Quat _initRotation, std::function<void()> moveEndCallback,
               EDragAxis _dragAxis);
  // Each glide replaces the one in progress, so a tool sent back never wakes up on the tray and a
  // tool called in again is not pulled back by its old return.
  void StopGlides();
  bool IsPointerOverUi();

  bool touchOnUi = false;  // the current touch began on a button
};

}  // namespace Orvanta::OperationTools

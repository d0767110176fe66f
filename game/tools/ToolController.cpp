/*
 * Moves a tool between its tray pose and its working position and passes on pointer events in
 * between. The InitController forms converge on GlideIn, whose tween sets `isActive` when it
 * completes; ResetController clears the flag before starting the way back. Update reads the flag
 * each frame to decide whether a press or release is reported. Both directions share StopGlides,
 * so that two tweens do not pull at the same transform.
 */
#include "game/tools/ToolController.h"

#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/tools/ToolManager.h"

namespace Orvanta::OperationTools {

void ToolController::Awake() {
  startPosition = myTransform.Position();
  startRotation = myTransform.Rotation();
  // Without a manager in the scene the tool still aims its rays from the main camera.
  if (ToolManager::instance) controllerCam = ToolManager::instance->mainCamera;
  // Also covers a manager whose own camera is not set.
  if (!controllerCam) controllerCam = engine::Camera::Main(GetWorld());
}

void ToolController::InitController(engine::Vec3 _initPosition, engine::Vec3 _initRotation, EDragAxis _dragAxis) {
  InitController(_initPosition, engine::Euler(_initRotation), _dragAxis);
}

void ToolController::InitController(engine::Vec3 _initPosition, engine::Quat _initRotation, EDragAxis _dragAxis) {
  GlideIn(_initPosition, _initRotation, nullptr, _dragAxis);
}

void ToolController::InitController(engine::Vec3 _initPosition, engine::Quat _initRotation,
                                    std::function<void()> moveEndCallback, EDragAxis _dragAxis) {
  GlideIn(_initPosition, _initRotation, std::move(moveEndCallback), _dragAxis);
}

void ToolController::GlideIn(engine::Vec3 _initPosition, engine::Quat _initRotation,
                             std::function<void()> moveEndCallback, EDragAxis _dragAxis) {
  // The base only stores the rotation and the drag axis; its glide changes the position alone, and
  // turning the tool is left to others.
  initPosition = _initPosition;
  initRotation = _initRotation;
  dragAxis = _dragAxis;
  StopGlides();
  moveTween = MoveTo(
      _initPosition,
      [self = engine::Ref<ToolController>(this), callback = std::move(moveEndCallback)] {
        // The tween may outlast the tool, so the callback holds a Ref and gives up when the tool
        // is gone.
        if (!self) return;
        self->isActive = true;
        if (callback) callback();
      },
      GLIDE_IN_TIME);
}

engine::TweenHandle ToolController::MoveTo(engine::Vec3 _targetPosition, std::function<void()> completeCallback,
                                           float moveTime) {
  return engine::DoMove(myTransform, _targetPosition, moveTime).OnComplete(std::move(completeCallback));
}

void ToolController::ResetController() {
  // Cleared before the tween starts, so touches during the second-long return raise no events.
  isActive = false;
  StopGlides();
  // Join runs the turn alongside the move, so position and rotation reach the tray pose together.
  returnTween = engine::NewSequence()
                    .Append(engine::DoMove(myTransform, startPosition, timeToReturnTray))
                    .Join(engine::DoRotateQuaternion(myTransform, startRotation, timeToReturnTray));
}

void ToolController::StopGlides() {
  moveTween.Kill();
  returnTween.Kill();
}

void ToolController::Update() {
  const engine::Input& input = GetWorld().input;
  // Recorded even while the tool is inactive: a press on a button during the glide in must still
  // be known when its release comes after activation. The flag then stands until the next press.
  if (input.GetPointerDown()) touchOnUi = IsPointerOverUi();
  if (!isActive || touchOnUi) return;
  if (input.GetPointerDown()) onTouchBegan.Raise();
  else if (input.GetPointerUp()) onTouchEnded.Raise();
}

bool ToolController::IsPointerOverUi() {
  engine::EventSystem* events = GetWorld().FindService<engine::EventSystem>();
  return events && events->IsPointerOverUI();
}

}  // namespace Orvanta::OperationTools

/*
 * Lowers a virtual camera while a touch is held and returns it to its starting place afterwards.
 * It listens to the static input events, so OnDestroy has to remove both handlers.
 */
#include "game/level/CameraHandler.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/input/InputController.h"

namespace Orvanta {

namespace {
// Not above LIVE_ABOVE, so touches are ignored until ChangePriority raises the camera to 11 or
// more.
constexpr int STANDBY_PRIORITY = 9;
}

void CameraHandler::Awake() {
  myTransform = transform;
  startPos = transform.Position();
  virtualCamera = gameObject.GetComponent<engine::VirtualCamera>();
  ChangePriority(STANDBY_PRIORITY);
  InputController::onTouchStart.Add(this, &CameraHandler::OnTouchStart);
  InputController::onTouchEnd.Add(this, &CameraHandler::OnTouchEnd);
}

void CameraHandler::OnDestroy() {
  InputController::onTouchStart.Remove(this, &CameraHandler::OnTouchStart);
  InputController::onTouchEnd.Remove(this, &CameraHandler::OnTouchEnd);
}

void CameraHandler::ChangePriority(int priority) {
  if (engine::VirtualCamera* camera = virtualCamera.Get()) camera->SetPriority(priority);
}

void CameraHandler::OnTouchStart() {
  const engine::VirtualCamera* camera = virtualCamera.Get();
  if (!camera || camera->Priority() <= LIVE_ABOVE) return;
  cameraUpDown.Kill();
  isDown = true;
  // The dip starts from the current height, even midway through a return: y 8 goes to 7.2.
  const engine::Vec3 position = myTransform->Position();
  cameraUpDown = engine::DoMove(
      *myTransform, engine::Vec3(position.x, position.y - DIP_FRACTION * position.y, position.z), MOVE_DURATION);
}

void CameraHandler::OnTouchEnd() {
  // Only a dip that began is undone, and always to startPos, so repeated touches cannot add up to
  // a drift.
  if (!isDown) return;
  cameraUpDown.Kill();
  isDown = false;
  cameraUpDown = engine::DoMove(*myTransform, startPos, MOVE_DURATION);
}

}  // namespace Orvanta

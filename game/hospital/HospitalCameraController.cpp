/*
 * Steers the yaw of one virtual camera from three sources: pointer drags, an idle sweep and the
 * heading of another camera that takes over. Update handles press and release first, then runs
 * either Drag or IdleAnimation, and neither while `_stop` holds or another camera is live. `_stop`
 * and `_isMousePressed` carry the state between frames, with a timer ending the pause. Level
 * events set the camera's priority, and UpgradeController's purchase events switch the component
 * off and on.
 */
#include "game/hospital/HospitalCameraController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/hospital/UpgradeController.h"
#include "game/level/LevelManager.h"
#include "game/utils/TaviCoroutine.h"

namespace Orvanta::Hospital {

namespace {

Helpers::CoroutineUtils::TaviCoroutine& Routines() { return Helpers::CoroutineUtils::TaviCoroutine::Instance(); }
}  // namespace

void HospitalCameraController::Awake() {
  // Subscribed here because UpgradeController raises OnMetaGameLoaded from its own Start, so a
  // subscription made in this Start could come too late.
  LevelManager::OnMetaGameLoaded.Add(this, &HospitalCameraController::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Add(this, &HospitalCameraController::OnLevelLoaded);
}

void HospitalCameraController::Start() {
  // The sign of `_speed` picks the first direction and nothing else; the sweep itself uses the
  // absolute value.
  _rotateDirection = _speed < 0.0f ? -1 : 1;
  if (engine::CameraBrain* brain = _cameraBrain.Get())
    brain->cameraActivated.Add(this, &HospitalCameraController::OnCameraActivated);
  if (UpgradeController* upgrades = UpgradeController::Instance.Get()) {
    upgrades->OnUpgradeAnimStart.Add(this, &HospitalCameraController::OnUpgradeAnimStart);
    upgrades->OnUpgradeAnimComplete.Add(this, &HospitalCameraController::OnUpgradeAnimComplete);
    _subscribedToUpgrades = true;
  }
}

void HospitalCameraController::OnDestroy() {
  LevelManager::OnMetaGameLoaded.Remove(this, &HospitalCameraController::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Remove(this, &HospitalCameraController::OnLevelLoaded);
  if (engine::CameraBrain* brain = _cameraBrain.Get())
    brain->cameraActivated.Remove(this, &HospitalCameraController::OnCameraActivated);
  if (UpgradeController* upgrades = UpgradeController::Instance.Get(); upgrades && _subscribedToUpgrades) {
    upgrades->OnUpgradeAnimStart.Remove(this, &HospitalCameraController::OnUpgradeAnimStart);
    upgrades->OnUpgradeAnimComplete.Remove(this, &HospitalCameraController::OnUpgradeAnimComplete);
  }
  Routines().StopTimer(_mouseUpTimer);
  Routines().StopTimer(_turnTimer);
}

bool HospitalCameraController::IsIdleActive() const {
  const engine::CameraBrain* brain = _cameraBrain.Get();
  // The check on the main camera matters: without it, a brain with no active camera would match an
  // unset reference, null against null.
  return brain && _mainVirtualCamera && brain->ActiveVirtualCamera() == _mainVirtualCamera.Get();
}

void HospitalCameraController::Update() {
  const engine::Input& input = GetWorld().input;
  if (IsIdleActive()) {
    const bool overInterface = GetWorld().Service<engine::EventSystem>().SelectedObject() != nullptr;
    if (input.GetPointerDown()) {
      // A press on the interface must not start a drag or cut short a running pause.
      if (overInterface) return;
      Routines().StopTimer(_mouseUpTimer);
      _stop = false;
      _isMousePressed = true;
      _mousePosition = input.MousePosition();
    } else if (input.GetPointerUp()) {
      if (overInterface) return;
      PauseAfterRelease();
    }
    if (_stop) return;
    if (_isMousePressed) Drag();
    else IdleAnimation();
  }
  if (!input.GetPointer()) _isMousePressed = false;
}

void HospitalCameraController::PauseAfterRelease() {
  // A second release within the pause starts the full second again, rather than letting the older
  // timer end it early.
  Routines().StopTimer(_mouseUpTimer);
  _stop = true;
  _mouseUpTimer = Routines().Timer(std::chrono::duration<float>(RELEASE_PAUSE_SECONDS),
                                   [self = engine::Ref<HospitalCameraController>(this)] {
                                     if (self) self->_stop = false;
                                   });
}

void HospitalCameraController::Drag() {
  const engine::Vec3 pointer = GetWorld().input.MousePosition();
  const float dx = pointer.x - _mousePosition.x;
  // With a frame of 0.02 s, 30 pixels to the right give 30 * -5 * 0.02 = -3 degrees. The result is
  // then held between 150 and 250.
  const float turn = dx * DRAG_DEGREES_PER_PIXEL_SECOND * GetWorld().time.deltaTime;
  SetYaw(std::clamp(Yaw() + turn, DRAG_MIN_YAW, DRAG_MAX_YAW));
  _mousePosition = pointer;
}

void HospitalCameraController::IdleAnimation() {
  const float yaw = Yaw();
  // Outside the limits (back from a close-up) the sweep heads into them rather than jumping.
  if (yaw < _minLimit) _rotateDirection = 1;
  else if (yaw > _maxLimit) _rotateDirection = -1;
  float next = yaw + GetWorld().time.deltaTime * std::abs(_speed) * static_cast<float>(_rotateDirection);
  // A limit takes effect when the step crosses it from inside. At yaw 214.95, speed 4 and a 0.02 s
  // frame, next is 215.03, so it becomes 215 and the sweep turns back. At yaw 240 neither branch
  // applies, and the camera walks back in at sweep speed.
  if (yaw >= _minLimit && next <= _minLimit) {
    next = _minLimit;
    _rotateDirection = 1;
  } else if (yaw <= _maxLimit && next >= _maxLimit) {
    next = _maxLimit;
    _rotateDirection = -1;
  }
  SetYaw(next);
}

float HospitalCameraController::Yaw() const {
  return _mainVirtualCamera ? _mainVirtualCamera->transform.LocalEulerAngles().y : 0.0f;
}

void HospitalCameraController::SetYaw(float yaw) {
  if (!_mainVirtualCamera) return;
  engine::Transform& t = _mainVirtualCamera->transform;
  // Pitch and roll are written back as read, so the drag and the sweep change the heading alone.
  const engine::Vec3 euler = t.LocalEulerAngles();
  t.SetLocalEulerAngles(engine::Vec3(euler.x, yaw, euler.z));
}

void HospitalCameraController::OnCameraActivated(engine::VirtualCamera* incoming, engine::VirtualCamera*) {
  if (!incoming || incoming == _mainVirtualCamera.Get()) return;
  if (incoming->gameObject.name.find("Toolbox") != std::string::npos) return;
  if (!_mainVirtualCamera || !_cameraBrain) return;
  const engine::Vec3 own = _mainVirtualCamera->transform.LocalEulerAngles();
  // The heading is taken now but applied in one step after the default blend time. The timer holds
  // its own camera reference and target, so it needs nothing from this component.
  const engine::Vec3 target(own.x, incoming->transform.LocalEulerAngles().y, own.z);
  // When cameras follow each other quickly, the last one's heading counts; an older timer would
  // otherwise overwrite it.
  Routines().StopTimer(_turnTimer);
  _turnTimer =
      Routines().Timer(std::chrono::duration<float>(_cameraBrain->defaultBlend), [camera = _mainVirtualCamera, target] {
        if (camera) camera->transform.SetLocalEulerAngles(target);
      });
}

void HospitalCameraController::OnUpgradeAnimStart() {
  // A press held when the purchase starts is dropped, so it is not taken up as a drag once the
  // component is enabled again.
  _isMousePressed = false;
  SetEnabled(false);
}

void HospitalCameraController::OnUpgradeAnimComplete() { SetEnabled(true); }

void HospitalCameraController::OnMetaGameLoaded() { SetPriority(HOSPITAL_PRIORITY); }

void HospitalCameraController::OnLevelLoaded(const Level&, int, bool) { SetPriority(LEVEL_PRIORITY); }

void HospitalCameraController::SetPriority(int priority) {
  if (engine::VirtualCamera* camera = _mainVirtualCamera.Get()) camera->SetPriority(priority);
}

}  // namespace Orvanta::Hospital

#include "game/operations/cutting/StitchController.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "game/feedback/HapticManager.h"
#include "game/level/LevelManager.h"
#include "game/tools/ToolManager.h"

namespace Orvanta {

int StitchController::AxisComponent(EDragAxis axis) {
  switch (axis) {
    case EDragAxis::X: return 0;
    case EDragAxis::Y: return 1;
    case EDragAxis::Z: return 2;
    default: return -1;
  }
}

float StitchController::DefaultDirection(EDragAxis axis) { return axis == EDragAxis::X ? -1.0f : 1.0f; }

void StitchController::Init(EDragAxis stitchAxis, float stitchDirection) {
  axis = stitchAxis;
  direction = stitchDirection > 0.0f ? 1.0f : stitchDirection < 0.0f ? -1.0f : DefaultDirection(stitchAxis);
  isActive = true;
}

void StitchController::Disable() {
  _vibration = false;
  isActive = false;
  clickPosPrevious = engine::Vec3(0.0f);
  hasClickPos = false;
  isReadyToRay = false;
  StopRoutine(_hapticCoroutine);
  _hapticCoroutine = {};
}

void StitchController::Awake() {
  myTransform = transform;
  if (!instance) instance = this;
  LevelManager::OnStitchControllerDisable.Add(this, &StitchController::Disable);
}

void StitchController::Start() {
  if (ToolManager* tools = ToolManager::instance.Get()) mainCamera = tools->mainCamera;
}

void StitchController::OnDisable() {
  // Routines stop with the object; the flag must not outlive them, or the next stroke would find
  // it set and never restart the pulses.
  _vibration = false;
}

void StitchController::OnDestroy() {
  LevelManager::OnStitchControllerDisable.Remove(this, &StitchController::Disable);
  if (instance.Get() == this) instance.Reset();
}

void StitchController::Update() {
  if (!isActive) {
    _vibration = false;
    return;
  }
  const engine::Input& input = GetWorld().input;
  // A touch that begins on a button belongs to the button, up to its release.
  if (input.GetPointerDown()) touchOnUi = IsPointerOverUi();
  if (touchOnUi) return;
  if (input.GetPointerDown()) {
    hasClickPos = CastAtPatient();
    if (hasClickPos) clickPosPrevious = hit.point;
    isReadyToRay = true;
    onTouchBegin.Raise();
  } else if (!input.GetPointer()) {
    if (input.GetPointerUp()) {
      _vibration = false;
      onTouchEnded.Raise();
      isReadyToRay = false;
    }
  } else if (isReadyToRay) {
    ReadStep();
  }
}

bool StitchController::IsPointerOverUi() {
  engine::EventSystem* events = GetWorld().FindService<engine::EventSystem>();
  return events && events->IsPointerOverUI();
}

void StitchController::ReadStep() {
  if (!CastAtPatient()) {
    // Off the patient the finger strokes nothing; where it comes back on is a new reference.
    _vibration = false;
    hasClickPos = false;
    return;
  }
  const engine::Vec3 point = hit.point;
  if (!hasClickPos) {
    clickPosPrevious = point;
    hasClickPos = true;
    _vibration = false;
    return;
  }
  const engine::Vec3 d = point - clickPosPrevious;
  clickPosPrevious = point;
  const int component = AxisComponent(axis);
  const bool accepted = component >= 0 && d[component] * direction > 0.0f;
  // A step nobody takes (a stage between wounds or still fading in) closes nothing, so it must
  // not feel as if it did.
  if (!accepted || onDrag.Empty()) {
    _vibration = false;
    return;
  }
  if (!_vibration) StartVibration();
  onDrag.Raise(d);
}

bool StitchController::CastAtPatient() {
  engine::Camera* camera = mainCamera.Get();
  if (!camera) camera = engine::Camera::Main(GetWorld());
  if (!camera) return false;
  // One pixel above the pointer, where the finger's tip is.
  const engine::Ray ray = camera->ScreenPointToRay(GetWorld().input.PointerPosition() + engine::Vec2(0.0f, 1.0f));
  return engine::Physics::Raycast(ray, RAY_LENGTH, fruitLayer, hit);
}

void StitchController::StartVibration() {
  _vibration = true;
  StopRoutine(_hapticCoroutine);
  _hapticCoroutine = StartRoutine(HapticRoutine());
}

engine::Routine StitchController::HapticRoutine() {
  while (_vibration) {
    co_await engine::WaitSeconds{HAPTIC_INTERVAL};
    // Checked again after the wait: a finger that came to rest meanwhile gets no late pulse.
    if (!_vibration) break;
    HapticManager::MediumImpact();
  }
}

}  // namespace Orvanta

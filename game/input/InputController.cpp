/*
 * Turns the pointer state of each frame into static touch and drag events, and records whether a
 * press hit the fruit layer. Update casts a ray on the press, compares positions while the pointer
 * is held and clears the hit on release. The events are shared by all instances, so listeners stay
 * until removed or cleared.
 */
#include "game/input/InputController.h"

#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace Orvanta {

void InputController::ClearStaticEvents() {
  onDrag.Clear();
  onTouchStart.Clear();
  onTouchEnd.Clear();
}

void InputController::Awake() { inputCam = engine::Camera::Main(GetWorld()); }

void InputController::Update() {
  const engine::Input& input = GetWorld().input;
  const engine::Vec2 pointer = input.PointerPosition();
  if (input.GetPointerDown()) {
    // Cast before the event, so onTouchStart listeners can already read HitToFruit.
    CastAtPatient(pointer);
    onTouchStart.Raise();
  } else if (input.GetPointer()) {
    RaiseDragStep(pointer - engine::Vec2(lastMousePos));
  } else {
    if (input.GetPointerUp()) {
      // Cleared before the event, so onTouchEnd listeners read false.
      hitToFruit = false;
      onTouchEnd.Raise();
    }
    return;
  }
  lastMousePos = engine::Vec3(pointer, 0.0f);
}

void InputController::CastAtPatient(engine::Vec2 screenPoint) {
  // A scene built after this component may bring its camera later; without one there is no ray.
  if (!inputCam) inputCam = engine::Camera::Main(GetWorld());
  if (!inputCam) return;
  ray = inputCam->ScreenPointToRay(screenPoint);
  if (engine::Physics::Raycast(ray, std::numeric_limits<float>::infinity(), fruitLayer, hit)) hitToFruit = true;
}

// Steps are judged frame by frame: ten frames of 3 pixels raise nothing, while a single step of
// (12, -20) raises Down.
void InputController::RaiseDragStep(engine::Vec2 step) const {
  // Ties go to the vertical test.
  if (std::abs(step.x) > std::abs(step.y)) {
    if (step.x > DRAG_THRESHOLD) onDrag.Raise(EDirection::Right);
    else if (step.x < -DRAG_THRESHOLD) onDrag.Raise(EDirection::Left);
  } else {
    if (step.y > DRAG_THRESHOLD) onDrag.Raise(EDirection::Up);
    else if (step.y < -DRAG_THRESHOLD) onDrag.Raise(EDirection::Down);
  }
}

}  // namespace Orvanta

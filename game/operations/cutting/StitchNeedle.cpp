/*
 * Places the needle for a stage that drives it from outside. Bring sets isOut and starts the glide
 * in; Follow and LateUpdate then move and turn the needle only while isActive is set as well.
 * Return clears isOut and gives the movement back to the base controller.
 */
#include "game/operations/cutting/StitchNeedle.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Orvanta {

namespace {

const engine::Vec3 UP(0.0f, 1.0f, 0.0f);

}  // namespace

engine::Vec3 StitchNeedle::HeldAt(engine::Vec3 point) const {
  const engine::Camera* camera = controllerCam.Get();
  if (!camera) return point + UP * HOVER;
  const engine::Vec3 toCamera = camera->transform.Position() - point;
  const float distance = glm::length(toCamera);
  // From a camera 0.6 away the factor is 0.1, which moves the tip 0.06 towards it. At HOVER or
  // nearer the point is kept, so a zero distance is never divided by.
  return distance > HOVER ? point + toCamera * (HOVER / distance) : point;
}

void StitchNeedle::Awake() {
  ToolController::Awake();
  if (!instance) instance = this;
}

void StitchNeedle::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void StitchNeedle::Bring(engine::Vec3 point) {
  isOut = true;
  InitController(HeldAt(point), WorkPose(), EDragAxis::None);
  turn.Kill();
  turn = engine::DoRotateQuaternion(myTransform, WorkPose(), GLIDE_IN_TIME);
}

engine::Quat StitchNeedle::WorkPose() const {
  const engine::Camera* camera = controllerCam.Get();
  return camera ? camera->transform.Rotation() * workRotation : workRotation;
}

void StitchNeedle::LateUpdate() {
  if (isOut && isActive) myTransform.SetRotation(WorkPose());
}

void StitchNeedle::Follow(engine::Vec3 point) {
  if (isOut && isActive) myTransform.SetPosition(HeldAt(point));
}

void StitchNeedle::Dip() {
  engine::Transform* moved = model.Get();
  if (!moved || !isActive) return;
  dip.Kill(true);
  dip = engine::DoPunchPosition(*moved, -UP * DIP_DEPTH, DIP_TIME, 1, 0.0f);
}

void StitchNeedle::Return() {
  // Stitching returns the needle both on completion and when disabled; the second call ends here.
  if (!isOut) return;
  isOut = false;
  dip.Kill(true);
  turn.Kill();
  ResetController();
}

engine::Vec3 StitchNeedle::EyePosition() const {
  const engine::Transform* at = eye.Get();
  return at ? at->Position() : TipPosition();
}

}  // namespace Orvanta

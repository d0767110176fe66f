/*
 * Moves the object's Camera to the pose of the highest-priority virtual camera, blending when that
 * camera changes. Advance picks the incoming camera, restarts or steps the blend, and passes the
 * resulting pose to Show. Show records that pose, so a change in the middle of a blend starts the
 * next one from the mixed pose on screen.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

float CameraBrain::EaseInOut(float t) {
  t = Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// With a 2 s blend and 0.5 s elapsed, t is 0.25 and the weight 0.0625 * 2.5 = 0.156.
float CameraBrain::BlendWeight() const {
  return blending_ && blendDuration_ > 0.0f ? EaseInOut(blendElapsed_ / blendDuration_) : 1.0f;
}

void CameraBrain::Advance(float deltaTime) {
  VirtualCamera* const outgoing = live_.Get();
  VirtualCamera* const incoming = GetWorld().Service<CameraSystem>().HighestPriorityCamera();
  const bool changed = incoming != outgoing;

  if (changed) {
    live_ = incoming;
    // The first pose ever shown cuts, as there is nothing to blend from.
    blending_ = incoming && hasShown_ && defaultBlend > 0.0f;
    blendElapsed_ = 0.0f;
    blendDuration_ = defaultBlend;
    blendFrom_ = shown_;
  } else if (blending_) {
    blendElapsed_ += deltaTime;
    if (blendElapsed_ >= blendDuration_) blending_ = false;
  }

  if (incoming) {
    const CameraPose target = incoming->Pose();
    Show(blending_ ? CameraPose::Lerp(blendFrom_, target, BlendWeight()) : target);
  }
  // Raised last, so handlers already find the new camera live and its pose applied.
  if (changed) cameraActivated.Raise(incoming, outgoing);
}

void CameraBrain::Show(const CameraPose& pose) {
  transform.SetPositionAndRotation(pose.position + pose.rotation * shakeOffset, pose.rotation);
  if (Camera* camera = gameObject.GetComponent<Camera>()) camera->SetLens(pose.lens);
  shown_ = pose;
  hasShown_ = true;
}

void CameraBrain::OnEnable() { GetWorld().Service<CameraSystem>().AddBrain(*this); }
void CameraBrain::OnDisable() { GetWorld().Service<CameraSystem>().RemoveBrain(*this); }

}  // namespace engine

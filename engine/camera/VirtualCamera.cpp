/*
 * Keeps a virtual camera's place among its rivals and moves its transform after its targets.
 * Enabling, SetPriority and Prioritize each draw a fresh activation number from the camera system,
 * which settles ties in priority.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/World.h"

namespace engine {

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  Prioritize();
}

void VirtualCamera::Prioritize() { activation_ = GetWorld().Service<CameraSystem>().NextActivation(); }

void VirtualCamera::SetFollow(Transform* target) {
  // A camera at (0, 5, -10) following a target at (0, 1, 0) keeps the offset (0, 4, -10).
  SetFollow(target, target ? transform.Position() - target->Position() : Vec3(0.0f));
}

void VirtualCamera::SetFollow(Transform* target, Vec3 worldOffset) {
  follow_ = target;
  followOffset_ = worldOffset;
}

void VirtualCamera::UpdatePose() {
  // The move comes before the turn, so the camera aims from its new position.
  if (const Transform* target = follow_.Get()) transform.SetPosition(target->Position() + followOffset_);
  if (const Transform* target = lookAt_.Get()) transform.LookAt(target->Position());
}

bool VirtualCamera::IsLive() const {
  const CameraSystem* system = GetWorld().FindService<CameraSystem>();
  if (!system) return false;
  for (const Ref<CameraBrain>& brain : system->Brains())
    if (brain && brain->IsActiveAndEnabled() && brain->ActiveVirtualCamera() == this) return true;
  return false;
}

void VirtualCamera::OnEnable() {
  CameraSystem& system = GetWorld().Service<CameraSystem>();
  activation_ = system.NextActivation();
  system.AddVirtualCamera(*this);
}

void VirtualCamera::OnDisable() { GetWorld().Service<CameraSystem>().RemoveVirtualCamera(*this); }

}  // namespace engine

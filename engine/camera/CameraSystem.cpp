/*
 * Holds the lists of enabled cameras, virtual cameras and brains, which the components join and
 * leave themselves. After LateUpdate it first updates the virtual cameras' poses and then advances
 * the brains, each of which asks HighestPriorityCamera what to show. With the order reversed,
 * brains would show poses one frame old.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

void CameraSystem::AddCamera(Camera& camera) { AddOnce(cameras_, camera); }
void CameraSystem::RemoveCamera(Camera& camera) { RemoveItem(cameras_, camera); }
void CameraSystem::AddVirtualCamera(VirtualCamera& camera) { AddOnce(virtualCameras_, camera); }
void CameraSystem::RemoveVirtualCamera(VirtualCamera& camera) { RemoveItem(virtualCameras_, camera); }
void CameraSystem::AddBrain(CameraBrain& brain) { AddOnce(brains_, brain); }
void CameraSystem::RemoveBrain(CameraBrain& brain) { RemoveItem(brains_, brain); }

// Returns null when no virtual camera is enabled. Activation orders come from one rising counter,
// so of two cameras at priority 10 with orders 3 and 7, the second wins.
VirtualCamera* CameraSystem::HighestPriorityCamera() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : virtualCameras_) {
    VirtualCamera* candidate = ref.Get();
    if (!candidate || !candidate->IsActiveAndEnabled()) continue;
    if (!best || candidate->Priority() > best->Priority() ||
        (candidate->Priority() == best->Priority() && candidate->ActivationOrder() > best->ActivationOrder()))
      best = candidate;
  }
  return best;
}

void CameraSystem::OnAfterLateUpdate() {
  // Snapshots: a handler of "camera activated" may enable or disable cameras.
  const std::vector<Ref<VirtualCamera>> virtualCameras = virtualCameras_;
  for (const Ref<VirtualCamera>& camera : virtualCameras)
    if (camera && camera->IsActiveAndEnabled()) camera->UpdatePose();

  const std::vector<Ref<CameraBrain>> brains = brains_;
  for (const Ref<CameraBrain>& brain : brains) {
    // Checked per brain at its turn, since an earlier brain's handler may have disabled or
    // destroyed this one.
    if (!brain || !brain->IsActiveAndEnabled()) continue;
    brain->Advance(brain->ignoreTimeScale ? world_.time.unscaledDeltaTime : world_.time.deltaTime);
  }
}

}  // namespace engine

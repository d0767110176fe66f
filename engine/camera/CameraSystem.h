#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

// Keeps the enabled cameras, virtual cameras and brains of a world. After LateUpdate it moves the
// virtual cameras with their targets, then lets every brain pick and show its live camera.
class CameraSystem : public Subsystem {
 public:
  explicit CameraSystem(World& world) : world_(world) {}

  void OnAfterLateUpdate() override;

  const std::vector<Ref<Camera>>& Cameras() const { return cameras_; }  // in enable order
  const std::vector<Ref<VirtualCamera>>& VirtualCameras() const { return virtualCameras_; }
  const std::vector<Ref<CameraBrain>>& Brains() const { return brains_; }

  // The enabled virtual camera with the highest priority; ties go to the latest activated.
  VirtualCamera* HighestPriorityCamera() const;

 private:
  friend class Camera;
  friend class VirtualCamera;
  friend class CameraBrain;

  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddVirtualCamera(VirtualCamera& camera);
  void RemoveVirtualCamera(VirtualCamera& camera);
  void AddBrain(CameraBrain& brain);
  void RemoveBrain(CameraBrain& brain);
  std::uint64_t NextActivation() { return ++activations_; }

  World& world_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<VirtualCamera>> virtualCameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::uint64_t activations_ = 0;
};

}  // namespace engine

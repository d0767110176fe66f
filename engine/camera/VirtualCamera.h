#pragma once
#include <cstdint>

#include "engine/camera/CameraPose.h"
#include "engine/camera/Lens.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// A camera pose a brain can show: its own transform and lens, optionally following a target at a
// fixed world offset and aiming at another. Among the enabled ones, brains show the highest priority;
// among equals, the one enabled, prioritised or given a priority last.
class VirtualCamera : public Component {
 public:
  Lens lens;

  int Priority() const { return priority_; }
  void SetPriority(int priority);  // also makes it the latest among its equals
  void Prioritize();               // the latest among its equals, priority unchanged
  std::uint64_t ActivationOrder() const { return activation_; }

  void SetFollow(Transform* target);  // keeps the current world offset from the target
  void SetFollow(Transform* target, Vec3 worldOffset);
  Transform* Follow() const { return follow_.Get(); }
  Vec3 FollowOffset() const { return followOffset_; }
  void SetLookAt(Transform* target) { lookAt_ = target; }
  Transform* LookAt() const { return lookAt_.Get(); }

  // Moves with Follow and turns to LookAt; run by the camera system every frame before the brains.
  void UpdatePose();
  CameraPose Pose() const { return {transform.Position(), transform.Rotation(), lens}; }
  bool IsLive() const;  // some enabled brain shows it or blends towards it

  void OnEnable() override;
  void OnDisable() override;

 private:
  int priority_ = 10;
  std::uint64_t activation_ = 0;
  Ref<Transform> follow_;
  Vec3 followOffset_{0.0f};
  Ref<Transform> lookAt_;
};

}  // namespace engine

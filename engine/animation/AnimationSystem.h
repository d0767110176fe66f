#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Animator;
class LegacyAnimation;

// Advances the enabled animators, then the legacy animations, each in the order they were enabled,
// after Update, routines and delayed calls and before LateUpdate.
class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  void OnAfterRoutines() override;

 private:
  friend class Animator;
  friend class LegacyAnimation;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(LegacyAnimation& animation);
  void Remove(LegacyAnimation& animation);

  World& world_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<LegacyAnimation>> legacy_;
};

}  // namespace engine

#pragma once
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/IAnimationBindingResolver.h"

namespace engine {

class SceneObject;

// A clip's tracks resolved once against one animated object: a setter per track. Tracks whose
// object or value cannot be found are reported once and then skipped.
class AnimationClipBinding {
 public:
  AnimationClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root);

  // Samples every track at clip time `time` (already clamped or wrapped) and writes it; mirrored,
  // left and right swap (see AnimatorState).
  void Apply(float time, bool mirrored = false) const;
  static Vec4 Mirror(EAnimatedProperty property, Vec4 value);
  int BoundTrackCount() const;
  const AnimationClip& Clip() const { return *clip_; }

 private:
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<AnimationSetter> setters_;  // one per track; empty when unbound
};

}  // namespace engine

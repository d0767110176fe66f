#pragma once
#include <memory>
#include <optional>

#include "engine/animation/AnimationClipBinding.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip on its object and children when asked; advanced by the animation system in the
// same phase as animators. A clip played once stops on its last pose; a looping one plays until
// stopped.
class LegacyAnimation : public Component {
 public:
  std::shared_ptr<const AnimationClip> clip;
  bool playAutomatically = false;  // play from Start
  bool ignoreTimeScale = false;

  void Play();  // from the start, also while already playing
  void Stop();  // the pose stays where it is
  bool IsPlaying() const { return playing_; }
  float Time() const { return time_; }

  // One evaluation; run by the animation system.
  void Advance(float deltaTime);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<AnimationClipBinding> binding_;
  float time_ = 0.0f;
  bool playing_ = false;
  bool holdTime_ = false;  // just started: the next evaluation writes time 0
};

}  // namespace engine

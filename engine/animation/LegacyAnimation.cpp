/*
 * Plays a single clip by counting seconds from Play and sampling the clip at that time in each
 * Advance, while enabling and disabling add the component to the animation system and remove it.
 */
#include "engine/animation/LegacyAnimation.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void LegacyAnimation::Play() {
  if (!clip) return;
  time_ = 0.0f;
  playing_ = true;
  holdTime_ = true;
}

void LegacyAnimation::Stop() { playing_ = false; }

void LegacyAnimation::Advance(float deltaTime) {
  if (!playing_ || !clip) return;
  if (!holdTime_) time_ += deltaTime;
  holdTime_ = false;
  // Replacing `clip` during playback takes effect here, without resetting time_.
  if (!binding_ || &binding_->Clip() != clip.get()) binding_.emplace(clip, gameObject);
  binding_->Apply(clip->LocalTime(time_));
  // Tested after Apply, so the end pose is written before playback stops.
  if (clip->wrapMode == EWrapMode::Once && time_ >= clip->length) playing_ = false;
}

void LegacyAnimation::Start() {
  if (playAutomatically) Play();
}

void LegacyAnimation::OnEnable() { GetWorld().Service<AnimationSystem>().Add(*this); }
void LegacyAnimation::OnDisable() { GetWorld().Service<AnimationSystem>().Remove(*this); }

}  // namespace engine

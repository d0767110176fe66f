/*
 * Makes a clip at most once and shares it between copies through one State. Get tests ready first
 * and enters call_once only while the clip is unmade.
 */
#include "engine/audio/AudioClipAsset.h"

#include <utility>

namespace engine {

AudioClipAsset::AudioClipAsset(AudioClipPtr clip) {
  if (!clip) return;
  state_ = std::make_shared<State>();
  state_->clip = std::move(clip);
  // Spends the flag, so no call can reach the empty recipe of a ready clip.
  std::call_once(state_->made, [] {});
  state_->ready = true;
}

AudioClipAsset AudioClipAsset::Deferred(Recipe recipe) {
  AudioClipAsset asset;
  asset.state_ = std::make_shared<State>();
  asset.state_->recipe = std::move(recipe);
  return asset;
}

const AudioClipPtr& AudioClipAsset::Get() const {
  static const AudioClipPtr none;
  if (!state_) return none;
  if (!state_->ready.load(std::memory_order_acquire)) {
    std::call_once(state_->made, [state = state_.get()] {
      state->clip = state->recipe();
      state->recipe = nullptr;  // what it held (the description) is no longer needed
      // Stored last, so a thread that reads true here also sees the finished clip.
      state->ready.store(true, std::memory_order_release);
    });
  }
  return state_->clip;
}

bool AudioClipAsset::IsReady() const { return state_ && state_->ready.load(std::memory_order_acquire); }

}  // namespace engine

#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace engine {

// A clip that is made when it is first asked for: a clip that is ready, or the recipe of one. The
// recipe runs once, on whichever thread asks first (the game, or a warm-up in the background); a
// second thread asking meanwhile waits for that one clip. Copies share the clip.
class AudioClipAsset {
 public:
  using Recipe = std::function<AudioClipPtr()>;

  AudioClipAsset() = default;
  AudioClipAsset(AudioClipPtr clip);               // NOLINT(google-explicit-constructor): a ready clip is an asset
  AudioClipAsset(std::shared_ptr<AudioClip> clip)  // NOLINT(google-explicit-constructor)
      : AudioClipAsset(AudioClipPtr(std::move(clip))) {}
  static AudioClipAsset Deferred(Recipe recipe);

  // The clip, made now if it was not made yet. A recipe that throws is tried again at the next ask.
  const AudioClipPtr& Get() const;
  operator const AudioClipPtr&() const { return Get(); }  // NOLINT(google-explicit-constructor)
  const AudioClip* operator->() const { return Get().get(); }
  const AudioClip& operator*() const { return *Get(); }

  // True when there is a clip or a recipe.
  explicit operator bool() const { return state_ != nullptr; }
  bool IsReady() const;

  // Whether `clip` is this asset's clip; never makes it (a clip not made yet is on no source).
  bool Is(const AudioClipPtr& clip) const { return IsReady() && state_->clip == clip; }
  friend bool operator==(const AudioClipAsset& asset, const AudioClipPtr& clip) { return asset.Is(clip); }

 private:
  struct State {
    Recipe recipe;
    AudioClipPtr clip;
    std::once_flag made;
    std::atomic<bool> ready{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine

#include "engine/audio/ClipWarmUp.h"

#include <utility>

namespace engine {

void ClipWarmUp::Queue(std::vector<AudioClipAsset> clips) {
  for (AudioClipAsset& clip : clips) queued_.push_back(std::move(clip));
}

void ClipWarmUp::OnRender() {
  if (queued_.empty()) return;
  Stop();
  worker_ = std::jthread([clips = std::exchange(queued_, {})](const std::stop_token& stop) {
    for (const AudioClipAsset& clip : clips) {
      if (stop.stop_requested()) return;
      try {
        clip.Get();
      } catch (...) {
        // Left unmade: the game asks again when it plays the clip, and meets the fault there.
      }
    }
  });
}

void ClipWarmUp::Finish() {
  OnRender();
  if (worker_.joinable()) worker_.join();
}

void ClipWarmUp::Stop() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
}

}  // namespace engine

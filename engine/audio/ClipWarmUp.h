#pragma once
#include <thread>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/World.h"

namespace engine {

// Makes deferred clips one after another on a background thread, from the end of the next frame
// on, so that start-up does not wait for them and they are ready before they are first played. A
// clip asked for meanwhile is made by whoever asks first; the other waits for that clip only. The
// thread stops after the clip in hand when the scene reloads or the world goes.
class ClipWarmUp : public Subsystem {
 public:
  explicit ClipWarmUp(World&) {}
  ~ClipWarmUp() override { Stop(); }

  void Queue(std::vector<AudioClipAsset> clips);
  // Waits until every queued clip is made (tests, benchmarks).
  void Finish();

  void OnRender() override;
  void OnSceneReload() override { Stop(); }

 private:
  void Stop();

  std::vector<AudioClipAsset> queued_;
  std::jthread worker_;
};

}  // namespace engine

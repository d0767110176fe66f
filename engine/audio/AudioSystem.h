#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

// The world's mixer. A sound device pulls samples from it on its own thread; without one (headless,
// tests) the mixer advances by each frame's unscaled time, so source state is the same either way.
class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(World& world) : world_(world) {}
  AudioMixer mixer;
  bool deviceDriven = false;
  void OnAfterLateUpdate() override {
    if (!deviceDriven) mixer.Advance(world_.time.unscaledDeltaTime);
  }

 private:
  World& world_;
};

}  // namespace engine

/*
 * Declares a component that owns a single mixer voice for its clip and starts separate voices for
 * one-shots.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoiceHandle.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;

// Plays one clip through the world's mixer; stops when disabled.
class AudioSource : public Component {
 public:
  // Play copies these settings to the voice, so changing one during playback is heard only after
  // the next Play.
  AudioClipPtr clip;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool playOnEnable = false;

  void Play();
  void Stop();
  void Pause();
  bool IsPlaying() const;
  double Time() const;
  void SetTime(double seconds);
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioMixer& Mixer() const;
  AudioVoiceHandle Voice();
  AudioVoiceHandle voice_;
};

}  // namespace engine

/*
 * Carries a component's fields over to one mixer voice, which is created on first need and
 * destroyed with the component. Until then Stop and Pause do nothing and Time is 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioMixer& AudioSource::Mixer() const { return GetWorld().Service<AudioSystem>().mixer; }

AudioVoiceHandle AudioSource::Voice() {
  if (voice_.IsNull() || !Mixer().Exists(voice_)) voice_ = Mixer().CreateVoice();
  return voice_;
}

void AudioSource::Play() {
  if (!clip) return;
  AudioMixer& m = Mixer();
  const AudioVoiceHandle v = Voice();
  // SetClip stops and rewinds, so it is skipped for an unchanged clip; a paused voice can then go
  // on from its place.
  if (m.State(v).clip != clip) m.SetClip(v, clip);
  m.SetLoop(v, loop);
  m.SetVolume(v, volume);
  m.SetPitch(v, pitch);
  // Only a voice still playing is sent back to the start.
  if (m.IsPlaying(v)) m.SetTime(v, 0.0);
  m.Play(v);
}

void AudioSource::Stop() {
  if (!voice_.IsNull()) Mixer().Stop(voice_);
}

void AudioSource::Pause() {
  if (!voice_.IsNull()) Mixer().Pause(voice_);
}

bool AudioSource::IsPlaying() const { return !voice_.IsNull() && Mixer().IsPlaying(voice_); }

double AudioSource::Time() const { return voice_.IsNull() ? 0.0 : Mixer().Time(voice_); }

void AudioSource::SetTime(double seconds) {
  if (!clip) return;
  AudioMixer& m = Mixer();
  const AudioVoiceHandle v = Voice();
  if (m.State(v).clip != clip) m.SetClip(v, clip);
  m.SetTime(v, seconds);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (oneShot) Mixer().PlayOneShot(oneShot, volume * volumeScale, pitch);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (!voice_.IsNull()) Mixer().DestroyVoice(voice_);
  // Cleared so that later calls see no voice.
  voice_ = {};
}

}  // namespace engine

#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <utility>

#include "engine/audio/SoftLimit.h"

namespace engine {

namespace {

constexpr size_t RESERVED_VOICES = 64;

bool HasSamples(const AudioClipPtr& clip) { return clip && !clip->samples.empty(); }

}  // namespace

AudioMixer::AudioMixer() { slots.reserve(RESERVED_VOICES); }

AudioMixer::Slot* AudioMixer::Find(AudioVoiceHandle voice) {
  if (voice.index >= slots.size()) return nullptr;
  Slot& slot = slots[voice.index];
  return slot.used && slot.generation == voice.generation ? &slot : nullptr;
}

const AudioMixer::Slot* AudioMixer::Find(AudioVoiceHandle voice) const {
  return const_cast<AudioMixer*>(this)->Find(voice);
}

// Called with the mutex held. A finished one-shot is free again; its old clip is handed back in
// `released` so the caller drops it after unlocking.
AudioVoiceHandle AudioMixer::Acquire(bool oneShot, AudioClipPtr& released) {
  size_t index = 0;
  while (index < slots.size()) {
    const Slot& slot = slots[index];
    if (!slot.used || (slot.oneShot && !slot.voice.playing)) break;
    ++index;
  }
  if (index == slots.size()) slots.emplace_back();
  Slot& slot = slots[index];
  if (slot.used) ++slot.generation;
  released = std::move(slot.voice.clip);
  slot.voice = AudioVoice{};
  slot.used = true;
  slot.oneShot = oneShot;
  return {static_cast<std::uint32_t>(index), slot.generation};
}

AudioVoiceHandle AudioMixer::CreateVoice() {
  AudioClipPtr released;
  const std::lock_guard lock(mutex);
  return Acquire(false, released);
}

void AudioMixer::DestroyVoice(AudioVoiceHandle voice) {
  AudioClipPtr released;
  const std::lock_guard lock(mutex);
  Slot* slot = Find(voice);
  if (!slot) return;
  released = std::move(slot->voice.clip);
  slot->voice = AudioVoice{};
  slot->used = false;
  ++slot->generation;
}

bool AudioMixer::Exists(AudioVoiceHandle voice) const {
  const std::lock_guard lock(mutex);
  return Find(voice) != nullptr;
}

void AudioMixer::SetClip(AudioVoiceHandle voice, AudioClipPtr clip) {
  const std::lock_guard lock(mutex);
  Slot* slot = Find(voice);
  if (!slot) return;
  std::swap(slot->voice.clip, clip);  // the old clip is dropped with `clip`, after unlocking
  slot->voice.playing = false;
  slot->voice.time = 0.0;
}

void AudioMixer::SetLoop(AudioVoiceHandle voice, bool loop) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) slot->voice.loop = loop;
}

void AudioMixer::SetVolume(AudioVoiceHandle voice, float volume) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) slot->voice.volume = std::max(0.0f, volume);
}

void AudioMixer::SetPitch(AudioVoiceHandle voice, float pitch) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) slot->voice.pitch = pitch;
}

void AudioMixer::SetTime(AudioVoiceHandle voice, double seconds) {
  const std::lock_guard lock(mutex);
  Slot* slot = Find(voice);
  if (!slot) return;
  const double length = slot->voice.clip ? slot->voice.clip->Length() : 0.0;
  slot->voice.time = std::clamp(seconds, 0.0, length);
}

void AudioMixer::Play(AudioVoiceHandle voice) {
  AudioClipPtr clip;
  {
    const std::lock_guard lock(mutex);
    Slot* slot = Find(voice);
    if (!slot || !HasSamples(slot->voice.clip)) return;
    if (slot->voice.time >= slot->voice.clip->Length()) slot->voice.time = 0.0;
    slot->voice.playing = true;
    clip = slot->voice.clip;
  }
  Record(clip);
}

void AudioMixer::Pause(AudioVoiceHandle voice) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) slot->voice.playing = false;
}

void AudioMixer::Stop(AudioVoiceHandle voice) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) {
    slot->voice.playing = false;
    slot->voice.time = 0.0;
  }
}

bool AudioMixer::IsPlaying(AudioVoiceHandle voice) const {
  const std::lock_guard lock(mutex);
  const Slot* slot = Find(voice);
  return slot && slot->voice.playing;
}

double AudioMixer::Time(AudioVoiceHandle voice) const {
  const std::lock_guard lock(mutex);
  const Slot* slot = Find(voice);
  return slot ? slot->voice.time : 0.0;
}

AudioVoice AudioMixer::State(AudioVoiceHandle voice) const {
  const std::lock_guard lock(mutex);
  const Slot* slot = Find(voice);
  return slot ? slot->voice : AudioVoice{};
}

AudioVoiceHandle AudioMixer::PlayOneShot(AudioClipPtr clip, float volume, float pitch) {
  if (!HasSamples(clip)) return {};
  AudioClipPtr released;
  AudioVoiceHandle handle;
  {
    const std::lock_guard lock(mutex);
    handle = Acquire(true, released);
    AudioVoice& voice = slots[handle.index].voice;
    voice.clip = clip;
    voice.volume = std::max(0.0f, volume);
    voice.pitch = pitch;
    voice.playing = true;
  }
  Record(clip);
  return handle;
}

void AudioMixer::StopAll() {
  const std::lock_guard lock(mutex);
  for (Slot& slot : slots) {
    slot.voice.playing = false;
    slot.voice.time = 0.0;
  }
}

int AudioMixer::PlayingCount() const {
  const std::lock_guard lock(mutex);
  return static_cast<int>(
      std::count_if(slots.begin(), slots.end(), [](const Slot& slot) { return slot.used && slot.voice.playing; }));
}

void AudioMixer::SetMasterVolume(float volume) {
  const std::lock_guard lock(mutex);
  masterVolume = std::max(0.0f, volume);
}

float AudioMixer::MasterVolume() const {
  const std::lock_guard lock(mutex);
  return masterVolume;
}

void AudioMixer::SetMuted(bool isMuted) {
  const std::lock_guard lock(mutex);
  muted = isMuted;
}

bool AudioMixer::Muted() const {
  const std::lock_guard lock(mutex);
  return muted;
}

void AudioMixer::Mix(float* stereoOut, int frames, int sampleRate) {
  if (frames <= 0) return;
  std::fill(stereoOut, stereoOut + 2 * static_cast<size_t>(frames), 0.0f);
  if (sampleRate <= 0) return;
  const double seconds = static_cast<double>(frames) / sampleRate;

  const std::lock_guard lock(mutex);
  const bool audible = !muted && masterVolume > 0.0f;
  for (Slot& slot : slots) {
    if (!slot.used || !slot.voice.playing) continue;
    if (audible) slot.voice.Render(stereoOut, frames, sampleRate, masterVolume);
    slot.voice.Advance(seconds);
  }
  if (!audible) return;
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) stereoOut[i] = SoftLimit(stereoOut[i]);
}

void AudioMixer::Advance(double seconds) {
  if (seconds <= 0.0) return;
  const std::lock_guard lock(mutex);
  for (Slot& slot : slots) {
    if (slot.used) slot.voice.Advance(seconds);
  }
}

void AudioMixer::Record(const AudioClipPtr& clip) { played.push_back({clip->name, ++playSequence}); }

}  // namespace engine

/*
 * Keeps voices in a table of slots and adds the playing ones into the device's buffer. A call on
 * one voice resolves its handle through Find under the mutex, so a stale handle has no effect.
 * Acquire hands out slots for kept voices and one-shots alike; Mix or Advance moves them on and
 * clears playing at the end, which frees a one-shot's slot. The play records lie outside the mutex
 * and belong to the game thread.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <utility>

#include "engine/audio/SoftLimit.h"

namespace engine {

namespace {

// Up to this many slots fit without the vector reallocating under the mutex.
constexpr size_t RESERVED_VOICES = 64;

bool HasSamples(const AudioClipPtr& clip) { return clip && !clip->samples.empty(); }

bool HasSound(const AudioVoice& voice) { return voice.stream || HasSamples(voice.clip); }

// Needs a voice that passed HasSound: without a stream, the clip is dereferenced unchecked.
const std::string& NameOf(const AudioVoice& voice) { return voice.stream ? voice.stream->Name() : voice.clip->name; }

}  // namespace

AudioMixer::AudioMixer() { slots.reserve(RESERVED_VOICES); }

// Needs the mutex held, and the pointer is good only until it is released or Acquire grows the
// vector. A null handle fails the bounds test. A recycled slot fails the generation test: handle
// {3, 1} no longer matches slot 3 once its generation is 2.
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
    // A one-shot held by PauseAll still has playing set, so its slot is not taken.
    if (!slot.used || (slot.oneShot && !slot.voice.playing)) break;
    ++index;
  }
  if (index == slots.size()) slots.emplace_back();
  Slot& slot = slots[index];
  // DestroyVoice has already raised the generation of an unused slot, and a new slot starts at 1.
  // Only the reuse of a finished one-shot has to raise it here, to make the old handle stale.
  if (slot.used) ++slot.generation;
  released = std::move(slot.voice.clip);
  slot.voice = AudioVoice{};
  slot.used = true;
  slot.oneShot = oneShot;
  slot.held = false;
  return {static_cast<std::uint32_t>(index), slot.generation};
}

AudioVoiceHandle AudioMixer::CreateVoice() {
  // Declared before the lock and so destroyed after it: dropping the last reference frees the
  // samples, and Mix need not wait for that.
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
  slot->held = false;
  // The slot's next owner gets this new generation, which old handles do not match.
  ++slot->generation;
}

bool AudioMixer::Exists(AudioVoiceHandle voice) const {
  const std::lock_guard lock(mutex);
  return Find(voice) != nullptr;
}

// A null clip is allowed and leaves the voice without sound, so Play then returns early.
void AudioMixer::SetClip(AudioVoiceHandle voice, AudioClipPtr clip) {
  const std::lock_guard lock(mutex);
  Slot* slot = Find(voice);
  if (!slot) return;
  std::swap(slot->voice.clip, clip);  // the old clip is dropped with `clip`, after unlocking
  slot->voice.stream.reset();
  slot->voice.playing = false;
  slot->held = false;
  slot->voice.time = 0.0;
}

void AudioMixer::SetStream(AudioVoiceHandle voice, std::shared_ptr<AudioStream> stream) {
  AudioClipPtr released;
  const std::lock_guard lock(mutex);
  Slot* slot = Find(voice);
  if (!slot) return;
  std::swap(slot->voice.stream, stream);  // the old stream is dropped after unlocking
  released = std::move(slot->voice.clip);
  slot->voice.playing = false;
  slot->held = false;
  slot->voice.time = 0.0;
}

void AudioMixer::SetLoop(AudioVoiceHandle voice, bool loop) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) slot->voice.loop = loop;
}

void AudioMixer::SetVolume(AudioVoiceHandle voice, float volume) {
  const std::lock_guard lock(mutex);
  // A negative volume would invert the wave instead of silencing it, so 0 is the floor.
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
  // Without a clip the length is 0 and so is the time. In a 2 s clip, 3.5 becomes 2 and -1 becomes
  // 0.
  const double length = slot->voice.clip ? slot->voice.clip->Length() : 0.0;
  slot->voice.time = std::clamp(seconds, 0.0, length);
}

void AudioMixer::Play(AudioVoiceHandle voice) {
  std::string name;
  {
    const std::lock_guard lock(mutex);
    Slot* slot = Find(voice);
    if (!slot || !HasSound(slot->voice)) return;
    // SetTime may leave the time at the very end, where the voice would stop at once, so it starts
    // over.
    if (slot->voice.clip && slot->voice.time >= slot->voice.clip->Length()) slot->voice.time = 0.0;
    slot->voice.playing = true;
    slot->held = false;
    name = NameOf(slot->voice);
  }
  // The name was copied under the lock; recording touches only game-thread data and can follow the
  // unlock.
  Record(name);
}

void AudioMixer::Pause(AudioVoiceHandle voice) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) {
    slot->voice.playing = false;
    slot->held = false;
  }
}

void AudioMixer::Stop(AudioVoiceHandle voice) {
  const std::lock_guard lock(mutex);
  if (Slot* slot = Find(voice)) {
    slot->voice.playing = false;
    slot->held = false;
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
  // A clip without samples gives a null handle and leaves no play record.
  if (!HasSamples(clip)) return {};
  AudioClipPtr released;
  AudioVoiceHandle handle;
  {
    const std::lock_guard lock(mutex);
    handle = Acquire(true, released);
    // Acquire has reset the voice, so loop is off and time is 0. The reference must not outlive
    // the lock, since a later Acquire may move the slots.
    AudioVoice& voice = slots[handle.index].voice;
    voice.clip = clip;
    voice.volume = std::max(0.0f, volume);
    voice.pitch = pitch;
    voice.playing = true;
  }
  Record(clip->name);
  return handle;
}

// Slots stay used and handles stay valid, so an owner can play its voice again, while one-shots
// become free for Acquire.
void AudioMixer::StopAll() {
  const std::lock_guard lock(mutex);
  for (Slot& slot : slots) {
    slot.voice.playing = false;
    slot.held = false;
    slot.voice.time = 0.0;
  }
}

void AudioMixer::PauseAll() {
  const std::lock_guard lock(mutex);
  pausedAll = true;
  // ResumeAll only clears this mark, so it cannot start a voice that was not playing.
  for (Slot& slot : slots)
    if (slot.used && slot.voice.playing) slot.held = true;
}

void AudioMixer::ResumeAll() {
  const std::lock_guard lock(mutex);
  pausedAll = false;
  for (Slot& slot : slots) slot.held = false;
}

bool AudioMixer::PausedAll() const {
  const std::lock_guard lock(mutex);
  return pausedAll;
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
  // Voices add to the buffer, so it must start at zero. A muted mix or a rate of 0 then gives
  // silence.
  std::fill(stereoOut, stereoOut + 2 * static_cast<size_t>(frames), 0.0f);
  if (sampleRate <= 0) return;
  const std::lock_guard lock(mutex);
  const bool audible = !muted && masterVolume > 0.0f;
  for (Slot& slot : slots) {
    if (!slot.used || !slot.voice.playing || slot.held) continue;
    slot.voice.RenderAndAdvance(stereoOut, frames, sampleRate, masterVolume, audible);
  }
  if (!audible) return;
  // Applied to the finished sum, because voices within range can leave it together: 0.8 and 0.8
  // make 1.6.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) stereoOut[i] = SoftLimit(stereoOut[i]);
}

void AudioMixer::Advance(double seconds) {
  if (seconds <= 0.0) return;
  const std::lock_guard lock(mutex);
  for (Slot& slot : slots) {
    // The playing test is left to AudioVoice::Advance, which returns at once for a stopped voice.
    if (slot.used && !slot.held) slot.voice.Advance(seconds);
  }
}

std::string AudioMixer::PlaySummary() const {
  std::uint64_t plays = 0;
  std::string kinds;
  // The map is sorted by name, so equal counts give equal text whatever the order of the plays.
  for (const auto& [name, count] : playCounts) {
    plays += count;
    kinds += (kinds.empty() ? "" : ", ") + name + " " + std::to_string(count);
  }
  return "Sounds played: " + std::to_string(playCounts.size()) + " kinds in " + std::to_string(plays) + " plays (" +
         kinds + ")";
}

void AudioMixer::Record(const std::string& name) {
  // ClearPlayed does not reset the sequence, so numbers keep rising from 1 across clears.
  played.push_back({name, ++playSequence});
  ++playCounts[name];
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/AudioVoiceHandle.h"
#include "engine/core/Ring.h"

namespace engine {

// Owns the voices and sums the playing ones. Mix runs on the sound device's thread; every other
// method belongs to the game thread. One mutex guards the voices and is held only briefly.
class AudioMixer {
 public:
  struct PlayRecord {
    std::string clipName;
    std::uint64_t sequence = 0;
  };

  AudioMixer();

  // A voice kept until DestroyVoice, for an owner that plays it again and again.
  AudioVoiceHandle CreateVoice();
  void DestroyVoice(AudioVoiceHandle voice);
  bool Exists(AudioVoiceHandle voice) const;

  void SetClip(AudioVoiceHandle voice, AudioClipPtr clip);  // stops and rewinds
  // Plays a stream instead of a clip (music made while it plays); stops the voice.
  void SetStream(AudioVoiceHandle voice, std::shared_ptr<AudioStream> stream);
  void SetLoop(AudioVoiceHandle voice, bool loop);
  void SetVolume(AudioVoiceHandle voice, float volume);
  void SetPitch(AudioVoiceHandle voice, float pitch);
  void SetTime(AudioVoiceHandle voice, double seconds);  // clamped to the clip
  void Play(AudioVoiceHandle voice);                     // from the voice's current time
  void Pause(AudioVoiceHandle voice);
  void Stop(AudioVoiceHandle voice);  // stops and rewinds
  bool IsPlaying(AudioVoiceHandle voice) const;
  double Time(AudioVoiceHandle voice) const;
  AudioVoice State(AudioVoiceHandle voice) const;  // a copy; default state for a stale handle

  // Fire and forget: the voice recycles itself once finished.
  AudioVoiceHandle PlayOneShot(AudioClipPtr clip, float volume = 1.0f, float pitch = 1.0f);
  void StopAll();
  int PlayingCount() const;

  void SetMasterVolume(float volume);
  float MasterVolume() const;
  void SetMuted(bool muted);  // muted voices still advance
  bool Muted() const;

  // Holds every playing voice where it is (a pause menu, a minimised window) until ResumeAll.
  // Held voices still count as playing; sounds started meanwhile play as usual (a button's click
  // in the pause menu), and stopping a held voice stops it for good.
  void PauseAll();
  void ResumeAll();
  bool PausedAll() const;

  // Writes `frames` interleaved stereo frames and advances every playing voice by that span.
  void Mix(float* stereoOut, int frames, int sampleRate);
  // The same change of voice state as Mix, without producing samples (headless).
  void Advance(double seconds);

  // The latest RECORDS_KEPT Play and PlayOneShot calls of a clip, in order, for tests.
  static constexpr size_t RECORDS_KEPT = 1024;
  const Ring<PlayRecord>& Played() const { return played; }
  void ClearPlayed() {
    played.clear();
    playCounts.clear();
  }
  // How often each clip or stream was started since the last ClearPlayed, by name.
  const std::map<std::string, std::uint64_t>& PlayCounts() const { return playCounts; }
  // "Sounds played: 2 kinds in 5 plays (Coin 1, Stitch 4)", for the log at the end of a run.
  std::string PlaySummary() const;

 private:
  struct Slot {
    AudioVoice voice;
    std::uint32_t generation = 1;
    bool used = false;
    bool oneShot = false;
    bool held = false;
  };

  AudioVoiceHandle Acquire(bool oneShot, AudioClipPtr& released);
  Slot* Find(AudioVoiceHandle voice);
  const Slot* Find(AudioVoiceHandle voice) const;
  void Record(const std::string& name);

  mutable std::mutex mutex;
  std::vector<Slot> slots;
  float masterVolume = 1.0f;
  bool muted = false;
  bool pausedAll = false;
  Ring<PlayRecord> played{RECORDS_KEPT};            // game thread only
  std::map<std::string, std::uint64_t> playCounts;  // game thread only
  std::uint64_t playSequence = 0;
};

}  // namespace engine

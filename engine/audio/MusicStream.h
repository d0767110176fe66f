#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioStream.h"
#include "engine/audio/Song.h"

namespace engine {

// Plays a Song as it goes, note by note, looping for ever: a few notes in flight and no samples
// kept, so a loop of any length costs the same little memory. It fades in when it starts and
// fades out when asked, then reports itself finished. The same song always gives the same samples.
class MusicStream : public AudioStream {
 public:
  static constexpr double FADE_IN_SECONDS = 1.0;
  static constexpr size_t MAX_NOTES = 32;  // in flight at once; the oldest makes way

  explicit MusicStream(std::shared_ptr<const Song> song);

  const std::string& Name() const override { return song_->name; }
  void Render(float* stereoOut, int frames, int sampleRate, float gain) override;
  void Skip(double seconds) override;
  bool Finished() const override { return finished_.load(); }

  // Safe from any thread: the stream fades to silence over `seconds`, then finishes.
  void FadeOut(double seconds);
  double Time() const { return time_; }  // seconds played, on the sound thread's side

 private:
  struct Note {
    int track = -1;  // -1: free
    double frequency = 0.0;
    double phase = 0.0;
    double detunedPhase = 0.0;
    double age = 0.0;
    double gateSeconds = 0.0;
  };

  void StartDueSteps();
  void StartNote(int track, double frequency, double gateSeconds);
  double NoteLevel(const Note& note, const Song::Track& track) const;
  double Oscillate(Song::EWave wave, double phase);
  double NextNoise();
  double FadeLevel(double dt);

  std::shared_ptr<const Song> song_;
  std::array<Note, MAX_NOTES> notes_{};
  std::vector<std::int64_t> lastStep_;
  std::vector<double> lowPassState_;
  std::vector<double> highPassState_;
  double time_ = 0.0;
  std::uint64_t noise_ = 0x9E3779B97F4A7C15ULL;
  std::atomic<double> fadeOutRequest_{0.0};
  double fadeOutTotal_ = 0.0;
  double fadeOutLeft_ = 0.0;
  std::atomic<bool> finished_{false};
};

}  // namespace engine

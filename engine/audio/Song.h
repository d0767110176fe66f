#pragma once
#include <string>
#include <vector>

namespace engine {

// A looping piece of music as notes, played by MusicStream. Each track repeats its own pattern of
// steps; every pattern fits a whole number of times into the song, so the song loops seamlessly.
struct Song {
  enum class EWave { Sine, Triangle, Square, Saw, Noise };

  struct Step {
    std::vector<double> frequencies;  // Hz; empty is a rest (a noise track's hit has one, unused)
    int length = 1;                   // in steps: the step itself and the held ones after it
  };

  struct Track {
    EWave wave = EWave::Triangle;
    double gain = 0.2;
    double stepBeats = 1.0;  // one step's length in beats
    double gate = 0.9;       // how much of its length a note sounds before its release
    double attack = 0.01;    // seconds
    double decay = 0.2;
    double sustain = 0.6;  // 0..1
    double release = 0.2;
    double detuneCents = 0.0;  // above 0: a second oscillator this far above, for width
    double lowPass = 0.0;      // Hz; 0 leaves the track open
    std::vector<Step> steps;
  };

  std::string name;
  double tempo = 100.0;  // beats per minute
  int beatsPerBar = 4;
  int bars = 4;
  double gain = 1.0;
  std::vector<Track> tracks;

  double BeatSeconds() const { return 60.0 / tempo; }
  double LengthSeconds() const { return BeatSeconds() * beatsPerBar * bars; }
};

}  // namespace engine

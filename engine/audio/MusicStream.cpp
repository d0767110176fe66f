/*
 * Synthesises a song sample by sample. For each frame Render starts the steps that are due, adds
 * every live note's wave times its envelope to its track's sum, then filters the tracks and scales
 * the mix by gain and fade. Skip moves the same clock and fade without sound. FadeOut only stores
 * a request, which FadeLevel picks up on its next call; once the fade has run down, finished_ ends
 * all rendering.
 */
#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// The share of the gap to its input that a one-pole low-pass closes per sample: about 0.325 for
// 3000 Hz at 48000.
double OnePole(double cutoff, int sampleRate) { return 1.0 - std::exp(-TWO_PI * cutoff / sampleRate); }

}  // namespace

// The song must not be null. No step has index -1, so each track's step 0 is due on the first
// frame.
MusicStream::MusicStream(std::shared_ptr<const Song> song)
    : song_(std::move(song)),
      lastStep_(song_->tracks.size(), -1),
      lowPassState_(song_->tracks.size(), 0.0),
      highPassState_(song_->tracks.size(), 0.0) {}

// The floor keeps the request above 0, which FadeLevel reads as no request and could not divide
// by.
void MusicStream::FadeOut(double seconds) { fadeOutRequest_.store(std::max(seconds, 1e-3)); }

double MusicStream::Oscillate(Song::EWave wave, double phase) {
  switch (wave) {
    case Song::EWave::Sine: return std::sin(TWO_PI * phase);
    // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, and back.
    case Song::EWave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Song::EWave::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Song::EWave::Saw: return 2.0 * phase - 1.0;
    case Song::EWave::Noise: return NextNoise();
  }
  return 0.0;
}

double MusicStream::NextNoise() {
  // A xorshift state must not be 0, since it would stay 0.
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 7;
  noise_ ^= noise_ << 17;
  // Keeps the top 53 bits, which a double holds exactly, and maps them to -1 up to just below 1.
  return static_cast<double>(noise_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

void MusicStream::StartNote(int track, double frequency, double gateSeconds) {
  // Takes the first free note or, when all are sounding, replaces the oldest.
  Note* slot = &notes_[0];
  for (Note& note : notes_) {
    if (note.track < 0) {
      slot = &note;
      break;
    }
    if (note.age > slot->age) slot = &note;
  }
  *slot = Note{track, frequency, 0.0, 0.25, 0.0, gateSeconds};
}

void MusicStream::StartDueSteps() {
  const double beat = song_->BeatSeconds();
  for (size_t t = 0; t < song_->tracks.size(); ++t) {
    const Song::Track& track = song_->tracks[t];
    const double stepSeconds = track.stepBeats * beat;
    // The small term absorbs rounding in the summed time: 2.9999999999 steps counts as 3.
    const auto index = static_cast<std::int64_t>(std::floor(time_ / stepSeconds + 1e-9));
    if (index == lastStep_[t]) continue;
    lastStep_[t] = index;
    // The index keeps counting while the steps repeat: with 16 steps, index 18 plays step 2. A
    // track needs at least one step.
    const Song::Step& step = track.steps[static_cast<size_t>(index) % track.steps.size()];
    const double gate = stepSeconds * step.length * track.gate;
    for (const double frequency : step.frequencies) StartNote(static_cast<int>(t), frequency, gate);
  }
}

double MusicStream::NoteLevel(const Note& note, const Song::Track& track) const {
  const auto held = [&](double age) {
    // An attack of 0 fails this test, so it is never a divisor.
    if (age < track.attack) return age / track.attack;
    const double sinceAttack = age - track.attack;
    if (track.decay > 0.0 && sinceAttack < track.decay)
      return track.sustain + (1.0 - track.sustain) * (1.0 - sinceAttack / track.decay);
    return track.sustain;
  };
  if (note.age < note.gateSeconds) return held(note.age);
  if (track.release <= 0.0) return 0.0;
  const double u = (note.age - note.gateSeconds) / track.release;
  // The release falls from the level reached when the gate closed, so a note cut short in its
  // attack does not jump. Halfway through, a quarter of that level is left.
  return u >= 1.0 ? 0.0 : held(note.gateSeconds) * (1.0 - u) * (1.0 - u);
}

double MusicStream::FadeLevel(double dt) {
  // A request is taken once; later ones do not alter a running fade.
  if (fadeOutTotal_ <= 0.0) {
    const double request = fadeOutRequest_.load();
    if (request > 0.0) fadeOutTotal_ = fadeOutLeft_ = request;
  }
  double level = std::min(1.0, time_ / FADE_IN_SECONDS);
  if (fadeOutTotal_ > 0.0) {
    fadeOutLeft_ = std::max(0.0, fadeOutLeft_ - dt);
    // With 0.5 s left of a 2 s fade, the level is a quarter.
    level *= fadeOutLeft_ / fadeOutTotal_;
    if (fadeOutLeft_ <= 0.0) finished_.store(true);
  }
  return level;
}

void MusicStream::Render(float* stereoOut, int frames, int sampleRate, float gain) {
  if (sampleRate <= 0 || finished_.load()) return;
  const double dt = 1.0 / sampleRate;
  const size_t trackCount = song_->tracks.size();
  std::array<double, 8> trackSum{};
  std::array<double, 8> lowPass{}, highPass{};  // a song has at most 8 tracks
  for (size_t t = 0; t < trackCount; ++t) {
    const Song::Track& track = song_->tracks[t];
    // A coefficient of 1 makes the filter pass its input through unchanged.
    lowPass[t] = track.lowPass > 0.0 ? OnePole(track.lowPass, sampleRate) : 1.0;
    highPass[t] = track.wave == Song::EWave::Noise ? OnePole(3000.0, sampleRate) : 0.0;
  }
  for (int frame = 0; frame < frames; ++frame) {
    StartDueSteps();
    trackSum.fill(0.0);
    for (Note& note : notes_) {
      if (note.track < 0) continue;
      const Song::Track& track = song_->tracks[static_cast<size_t>(note.track)];
      double value = Oscillate(track.wave, note.phase);
      if (track.detuneCents > 0.0) value = 0.5 * (value + Oscillate(track.wave, note.detunedPhase));
      trackSum[static_cast<size_t>(note.track)] += value * NoteLevel(note, track);
      note.phase = std::fmod(note.phase + note.frequency * dt, 1.0);
      // 1200 cents are an octave, so 12 cents multiply the frequency by about 1.007.
      note.detunedPhase =
          std::fmod(note.detunedPhase + note.frequency * std::exp2(track.detuneCents / 1200.0) * dt, 1.0);
      note.age += dt;
      if (note.age >= note.gateSeconds + track.release) note.track = -1;
    }
    double sample = 0.0;
    for (size_t t = 0; t < trackCount; ++t) {
      lowPassState_[t] += lowPass[t] * (trackSum[t] - lowPassState_[t]);
      double value = lowPassState_[t];
      if (highPass[t] > 0.0) {
        highPassState_[t] += highPass[t] * (value - highPassState_[t]);
        // Taking away the slow part leaves the high frequencies.
        value -= highPassState_[t];
      }
      sample += value * song_->tracks[t].gain;
    }
    const float out = static_cast<float>(sample * song_->gain * FadeLevel(dt)) * gain;
    stereoOut[2 * frame] += out;
    stereoOut[2 * frame + 1] += out;
    time_ += dt;
    if (finished_.load()) return;
  }
}

void MusicStream::Skip(double seconds) {
  if (seconds <= 0.0 || finished_.load()) return;
  // Sounding notes are dropped, not caught up.
  for (Note& note : notes_) note.track = -1;
  FadeLevel(seconds);
  time_ += seconds;
  const double beat = song_->BeatSeconds();
  // Marks the current steps as already started, so a later Render waits for each track's next
  // step.
  for (size_t t = 0; t < song_->tracks.size(); ++t)
    lastStep_[t] = static_cast<std::int64_t>(std::floor(time_ / (song_->tracks[t].stepBeats * beat) + 1e-9));
}

}  // namespace engine

/*
 * Turns a JSON song into the notes that MusicStream plays. Read takes the song's own fields first
 * and then the tracks, since ReadTrack measures each pattern against the bars already stored in
 * the song. A track's entries go through ReadSteps and ReadStep, which get their frequencies in Hz
 * from NoteFrequency. A value that does not fit ends the whole reading through Fail, so no
 * half-read song is returned.
 */
#include "engine/audio/MusicSynth.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

constexpr Named<Song::EWave> WAVE_NAMES[] = {{"sine", Song::EWave::Sine},
                                             {"triangle", Song::EWave::Triangle},
                                             {"square", Song::EWave::Square},
                                             {"saw", Song::EWave::Saw},
                                             {"noise", Song::EWave::Noise}};
constexpr const char* REST = "-";
constexpr const char* HOLD = "_";
constexpr const char* HIT = "x";
constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// An empty frequency list means a rest, so a noise hit stores one 0.0 just to count as sounding.
// Blank text yields no words and is refused, so a rest has to be written as -.
Song::Step ReadStep(const JsonReader& value, Song::EWave wave) {
  const std::string text = value.AsString();
  Song::Step step;
  if (text == REST) return step;
  if (wave == Song::EWave::Noise) {
    if (text != HIT) value.Fail("expected x (a hit), - (a rest) or _ (held)");
    step.frequencies.push_back(0.0);
    return step;
  }
  for (const std::string& word : Words(text)) {
    const double frequency = MusicSynth::NoteFrequency(word);
    if (frequency <= 0.0) value.Fail("expected a note such as C4, F#3 or Bb2, a chord of them, - or _");
    step.frequencies.push_back(frequency);
  }
  if (step.frequencies.empty()) value.Fail("expected a note, a chord, - or _");
  return step;
}

// Each entry, held ones included, takes one slot in the result, because ReadTrack gets the
// pattern's length from the number of slots.
std::vector<Song::Step> ReadSteps(const JsonReader& track, Song::EWave wave) {
  std::vector<Song::Step> steps;
  for (const JsonReader& value : track.Array("steps")) {
    if (value.AsString() == HOLD) {
      if (steps.empty()) value.Fail("a pattern cannot start by holding");
      ++steps.back().length;
      steps.push_back({{}, 0});  // a held step starts nothing
      continue;
    }
    steps.push_back(ReadStep(value, wave));
  }
  if (steps.empty()) track.Fail("steps", "expected a list of at least one step");
  return steps;
}

Song::Track ReadTrack(const JsonReader& value, const Song& song) {
  value.OnlyFields({"wave", "gain", "step", "gate", "envelope", "detune", "lowPass", "steps"});
  Song::Track track;
  track.wave = value.OneOf("wave", WAVE_NAMES);
  track.gain = value.OptionalNumberIn("gain", track.gain, 0.0, 2.0);
  track.stepBeats = value.NumberIn("step", 0.125, 16.0);
  track.gate = value.OptionalNumberIn("gate", track.gate, 0.05, 1.0);
  track.detuneCents = value.OptionalNumberIn("detune", 0.0, 0.0, 100.0);
  // Left out, this stays 0, which is below the accepted range and means an open track.
  track.lowPass = value.OptionalNumberIn("lowPass", 0.0, 20.0, 20000.0);
  if (value.Has("envelope")) {
    const JsonReader e = value.Object("envelope");
    e.OnlyFields({"attack", "decay", "sustain", "release"});
    track.attack = e.OptionalNumberIn("attack", track.attack, 0.0, 4.0);
    track.decay = e.OptionalNumberIn("decay", track.decay, 0.0, 8.0);
    track.sustain = e.OptionalNumberIn("sustain", track.sustain, 0.0, 1.0);
    track.release = e.OptionalNumberIn("release", track.release, 0.0, 8.0);
  }
  track.steps = ReadSteps(value, track.wave);
  const double patternBeats = track.stepBeats * static_cast<double>(track.steps.size());
  const double songBeats = static_cast<double>(song.beatsPerBar * song.bars);
  const double repeats = songBeats / patternBeats;
  // With 4 bars of 4 beats, 8 steps of 0.5 beats last 4 beats and repeat 4 times, while 6 such
  // steps last 3 beats, repeat 5.33 times and are refused. The 1e-6 absorbs rounding in the
  // division. The second test catches a pattern so long that its repeats round to 0.
  if (std::fabs(repeats - std::round(repeats)) > 1e-6 || repeats < 1.0 - 1e-6) {
    std::ostringstream message;
    message << "the pattern lasts " << patternBeats << " beats, which does not fit a whole number of times into the "
            << songBeats << " beats of the song";
    value.Fail("steps", message.str());
  }
  return track;
}

}  // namespace

// The octave digit must be the last character, from 0 to 8. A4 gives 12 * 5 + 9 = 69, the MIDI
// number of 440 Hz, and twelve semitones double the frequency: Bb2 gives 46, about 116.5 Hz. Cb4
// lands on 59, the same as B3. A result of 0 is what ReadStep reports as a fault.
double MusicSynth::NoteFrequency(const std::string& note) {
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0.0;
  int semitone = SEMITONES[note[0] - 'A'];
  size_t at = 1;
  if (note[at] == '#' || note[at] == 'b') semitone += note[at++] == '#' ? 1 : -1;
  if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') return 0.0;
  const int midi = 12 * (note[at] - '0' + 1) + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::shared_ptr<const Song> MusicSynth::Read(const JsonReader& value, const std::string& name) {
  value.OnlyFields({"tempo", "beatsPerBar", "bars", "gain", "tracks"});
  auto song = std::make_shared<Song>();
  song->name = name;
  song->tempo = value.NumberIn("tempo", 30.0, 240.0);
  song->beatsPerBar = value.OptionalIntIn("beatsPerBar", 4, 1, 16);
  song->bars = value.IntIn("bars", 1, 64);
  song->gain = value.OptionalNumberIn("gain", 1.0, 0.0, 2.0);
  const std::vector<JsonReader> tracks = value.Array("tracks");
  if (tracks.empty() || tracks.size() > 8) value.Fail("tracks", "expected a list of 1 to 8 tracks");
  for (const JsonReader& track : tracks) song->tracks.push_back(ReadTrack(track, *song));
  return song;
}

}  // namespace engine

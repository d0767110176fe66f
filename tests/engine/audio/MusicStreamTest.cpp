/*
 * Follows music from its JSON description to sound: MusicSynth reads the description into a song
 * of tracks and steps, a MusicStream renders the song or skips through it, and a mixer voice plays
 * the stream. A bad description must fail with a ContentError that names the file and the field.
 * The stream tests share one two-bar song, and they rely on a stream keeping its place between
 * calls, so the order of rendering, skipping and fading matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/MusicSynth.h"
#include "engine/resources/ContentError.h"

namespace engine {
namespace {

using nlohmann::json;

// Frames per second, and so also the index of the sample one second into a mono stretch.
constexpr int RATE = 8000;

std::shared_ptr<const Song> ReadSong(const json& description) {
  return MusicSynth::Read(JsonReader(description, "sounds/music/Test.json"), "Test");
}

// Two bars of 120 bpm: a chord a bar and a bass note a beat, no noise, so every pass is the same.
json TwoBars() {
  return json::parse(R"({
    "tempo": 120, "bars": 2,
    "tracks": [
      {"wave": "triangle", "step": 4, "steps": ["C4 E4 G4", "A3 C4 E4"], "lowPass": 2000},
      {"wave": "sine", "step": 1, "gain": 0.4, "steps": ["C3", "_", "G2", "-"]}
    ]})");
}

// Renders the next stretch of the stream, not its beginning: a second call goes on where the first
// stopped. Only the left channel is kept, so sample i stands i / RATE seconds into the stretch.
std::vector<float> RenderMono(MusicStream& stream, double seconds) {
  const int frames = static_cast<int>(seconds * RATE);
  std::vector<float> stereo(2 * static_cast<size_t>(frames), 0.0f);
  stream.Render(stereo.data(), frames, RATE, 1.0f);
  std::vector<float> mono(static_cast<size_t>(frames));
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i];
  return mono;
}

// Root mean square of the samples from index from up to but not including to, a measure of
// loudness that one high sample barely moves. The range must not be empty, since its length is the
// divisor.
double Rms(const std::vector<float>& samples, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(MusicSynth, NoteNamesBecomeFrequencies) {
  struct Case {
    const char* note;
    double hz;  // 0: not a note
  };
  // A name is a capital letter from A to G, an optional # or b, and one octave digit. A name that
  // breaks this, or a note out of range such as C9, gives 0 rather than an error.
  const Case cases[] = {{"A4", 440.0}, {"C4", 261.626}, {"F#3", 184.997}, {"Bb2", 116.541}, {"C0", 16.352}, {"A", 0.0},
                        {"H4", 0.0},   {"C9", 0.0},     {"C#", 0.0},      {"c4", 0.0},      {"C44", 0.0},   {"", 0.0}};
  for (const Case& c : cases) EXPECT_NEAR(MusicSynth::NoteFrequency(c.note), c.hz, 1e-3) << c.note;
}

TEST(MusicSynth, HeldStepsLengthenTheNoteBeforeThem) {
  const std::shared_ptr<const Song> song = ReadSong(TwoBars());
  ASSERT_EQ(song->tracks.size(), 2u);
  const Song::Track& bass = song->tracks[1];
  ASSERT_EQ(bass.steps.size(), 4u);
  // The pattern is C3, hold, G2, rest. The hold makes C3 two steps long, while the rest leaves G2
  // at one; neither has frequencies of its own.
  EXPECT_EQ(bass.steps[0].length, 2);
  EXPECT_TRUE(bass.steps[1].frequencies.empty()) << "a held step starts nothing";
  EXPECT_EQ(bass.steps[2].length, 1);
  EXPECT_TRUE(bass.steps[3].frequencies.empty());
  EXPECT_EQ(song->tracks[0].steps[0].frequencies.size(), 3u);
  // Two bars of four beats at 120 a minute: 8 * 0.5 s = 4 s.
  EXPECT_DOUBLE_EQ(song->LengthSeconds(), 4.0);
}

TEST(MusicSynth, BadSongNamesTheField) {
  struct Case {
    const char* description;
    const char* message;  // what follows the file's name
  };
  // A pattern must fit a whole number of times into the song. One beat fits a bar of four and is
  // accepted by that rule, while three beats are not.
  const Case cases[] = {
      {R"({"bars": 1, "tracks": [{"wave": "sine", "step": 1, "steps": ["C4"]}]})", "field 'tempo': missing"},
      {R"({"tempo": 500, "bars": 1, "tracks": [{"wave": "sine", "step": 1, "steps": ["C4"]}]})",
       "field 'tempo': expected a number from 30 to 240"},
      {R"({"tempo": 90, "bars": 1, "tracks": []})", "field 'tracks': expected a list of 1 to 8 tracks"},
      {R"({"tempo": 90, "bars": 1, "tracks": [{"wave": "kazoo", "step": 1, "steps": ["C4"]}]})",
       "field 'tracks[0].wave': expected one of sine, triangle"},
      {R"({"tempo": 90, "bars": 1, "tracks": [{"wave": "sine", "step": 1, "steps": ["C4", "Q4"]}]})",
       "field 'tracks[0].steps[1]': expected a note such as C4"},
      {R"({"tempo": 90, "bars": 1, "tracks": [{"wave": "sine", "step": 1, "steps": ["_", "C4"]}]})",
       "field 'tracks[0].steps[0]': a pattern cannot start by holding"},
      {R"({"tempo": 90, "bars": 1, "tracks": [{"wave": "sine", "step": 1, "steps": ["C4", "D4", "E4"]}]})",
       "field 'tracks[0].steps': the pattern lasts 3 beats, which does not fit"},
      {R"({"tempo": 90, "bars": 1, "tracks": [{"wave": "noise", "step": 1, "steps": ["x", "C4", "x", "x"]}]})",
       "field 'tracks[0].steps[1]': expected x (a hit)"},
      {R"({"tempo": 90, "bars": 1, "tracks": [{"wave": "sine", "step": 1, "steps": [4, "C4", "C4", "C4"]}]})",
       "field 'tracks[0].steps[0]': expected a string"},
      {R"({"tempo": 90, "bars": 1, "tracks": [{"wave": "sine", "step": 1, "envelope": {"atack": 1}, "steps": ["C4"]}]})",
       "field 'tracks[0].envelope.atack': unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      ReadSong(json::parse(c.description));
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& error) {
      // Searching backwards from position 0 can only match at the very start, so this is a test
      // for a prefix; the real message may go on after the part listed.
      EXPECT_EQ(std::string(error.what()).rfind(std::string("sounds/music/Test.json: ") + c.message, 0), 0u)
          << error.what();
    }
  }
}

TEST(MusicStream, TheSameSongSoundsTheSameAndLoopsWithoutASeam) {
  const std::shared_ptr<const Song> song = ReadSong(TwoBars());
  MusicStream first(song), second(song);
  const std::vector<float> a = RenderMono(first, 3 * song->LengthSeconds());
  // The samples can be compared exactly because the song has no noise and each stream keeps its
  // own playing state, though both share the song.
  EXPECT_EQ(a, RenderMono(second, 3 * song->LengthSeconds()));

  // The second and third passes carry the same tails from the pass before them.
  const size_t loop = static_cast<size_t>(song->LengthSeconds() * RATE);
  float largest = 0.0f;
  // The first pass is left out: it begins with the fade-in and has no tails from an earlier pass.
  // The later two must agree sample by sample over 4 s * 8000 = 32000 samples.
  for (size_t i = 0; i < loop; ++i) largest = std::max(largest, std::fabs(a[loop + i] - a[2 * loop + i]));
  EXPECT_LT(largest, 1e-3f);
  EXPECT_GT(Rms(a, loop, 2 * loop), 0.05) << "audible";
}

TEST(MusicStream, FadesInAtTheStartAndOutWhenAskedThenFinishes) {
  const std::shared_ptr<const Song> song = ReadSong(TwoBars());
  MusicStream stream(song);
  const std::vector<float> start = RenderMono(stream, 2.0);
  EXPECT_LT(Rms(start, 0, RATE / 10), Rms(start, RATE, 2 * RATE) / 3.0) << "the first tenth of a second is quiet";

  stream.FadeOut(0.5);
  const std::vector<float> fading = RenderMono(stream, 1.0);
  EXPECT_TRUE(stream.Finished());
  // The fade of 0.5 s covers 4000 samples. After that, with one sample to spare for rounding, the
  // output must be exactly zero and not merely quiet.
  EXPECT_TRUE(std::all_of(fading.begin() + RATE / 2 + 1, fading.end(), [](float s) { return s == 0.0f; }));
}

TEST(MusicStream, SkippingWithoutADeviceStillFadesAndFinishes) {
  MusicStream stream(ReadSong(TwoBars()));
  // Ten seconds are two and a half passes of the song, so reaching its end does not finish the
  // stream; the fade-out below does.
  stream.Skip(10.0);
  EXPECT_FALSE(stream.Finished());
  stream.FadeOut(0.6);
  // Leaves 0.1 s of the 0.6 s fade to go, which the next skip of 0.2 s runs past.
  stream.Skip(0.5);
  EXPECT_FALSE(stream.Finished());
  stream.Skip(0.2);
  EXPECT_TRUE(stream.Finished());
}

TEST(AudioMixer, AStreamVoicePlaysUntilItsStreamFinishes) {
  AudioMixer mixer;
  auto stream = std::make_shared<MusicStream>(ReadSong(TwoBars()));
  const AudioVoiceHandle voice = mixer.CreateVoice();
  mixer.SetStream(voice, stream);
  mixer.SetVolume(voice, 0.5f);
  mixer.Play(voice);
  ASSERT_TRUE(mixer.IsPlaying(voice));
  // A stream has no clip to name it, so its play is recorded under the song's name, the one given
  // to Read.
  EXPECT_EQ(mixer.Played().back().clipName, "Test");
  EXPECT_EQ(mixer.PlayCounts().at("Test"), 1u);

  std::vector<float> out(2 * RATE);
  mixer.Mix(out.data(), RATE, RATE);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; }));
  // The test keeps its own pointer to the stream, so it can start the fade while the voice plays.
  // Nothing is mixed after this: Advance alone must carry the stream through its 0.1 s fade and
  // end the voice.
  stream->FadeOut(0.1);
  mixer.Advance(0.2);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

}  // namespace
}  // namespace engine

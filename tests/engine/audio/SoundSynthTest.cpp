/*
 * Turns JSON descriptions of sounds into clips and measures the samples that come out. Peak gives
 * the loudness of a stretch and PitchOver its pitch, so envelopes, sweeps, loops and limiting can
 * be checked against numbers worked out from the description. Bad descriptions must fail with an
 * error that starts with the file name Synth passes in. The last test reads the example
 * descriptions from the source folder, whose path the build must supply as ORCHARD_SOURCE_DIR.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundSynth.h"
#include "engine/resources/ContentError.h"

namespace engine {
namespace {

using nlohmann::json;

AudioClipPtr Synth(const json& description) {
  return SoundSynth::Synthesize(JsonReader(description, "sounds/test.json"), "test");
}

// Describes a sound of a single layer. The array is spelled out so that the layers stay a list of
// one, whatever a plain brace list would be taken for.
json Tone(double duration, json layer) { return {{"duration", duration}, {"layers", json::array({layer})}}; }

// Largest absolute sample between two times in seconds. The end is cut to the clip's length, and
// an empty stretch gives 0, so a check for silence means something only if the stretch lies inside
// the clip.
float Peak(const AudioClip& clip, double from, double to) {
  const size_t begin = static_cast<size_t>(from * clip.sampleRate);
  const size_t end = std::min(clip.samples.size(), static_cast<size_t>(to * clip.sampleRate));
  float peak = 0.0f;
  for (size_t i = begin; i < end; ++i) peak = std::max(peak, std::fabs(clip.samples[i]));
  return peak;
}

// Upward zero crossings per second over a stretch of the clip: the pitch of a plain tone.
double PitchOver(const AudioClip& clip, double from, double to) {
  // Nothing cuts the stretch to the clip here, so it must lie inside it and must not be empty. A
  // 300 Hz tone over 0.5 s gives about 150 crossings, and one more or less shifts the result by 2
  // Hz, which is why the callers allow a few hertz.
  const size_t begin = static_cast<size_t>(from * clip.sampleRate);
  const size_t end = static_cast<size_t>(to * clip.sampleRate);
  int crossings = 0;
  for (size_t i = begin + 1; i < end; ++i) {
    if (clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f) ++crossings;
  }
  return crossings / (to - from);
}

TEST(SoundSynth, SameDescriptionGivesTheSameSamples) {
  const json noisy = {{"duration", 0.2},
                      {"seed", 42},
                      {"layers",
                       {{{"wave", "pinkNoise"}, {"lowPass", {{"cutoff", 3000}}}},
                        {{"wave", "whiteNoise"}, {"frequency", 900}, {"gain", 0.5}}}}};
  EXPECT_EQ(Synth(noisy)->samples, Synth(noisy)->samples);

  // Only the seed differs. A seed that was read but had no effect would pass the check above and
  // fail the one below.
  json reseeded = noisy;
  reseeded["seed"] = 43;
  EXPECT_NE(Synth(noisy)->samples, Synth(reseeded)->samples);
}

TEST(SoundSynth, ClipLastsTheGivenDuration) {
  struct Case {
    double duration;
    int sampleRate;
    double loopCrossfade;
  };
  // The last row shows that the crossfade does not shorten the clip: it still has 48000 samples.
  const Case cases[] = {{0.05, 48000, 0.0}, {1.25, 48000, 0.0}, {0.5, 22050, 0.0}, {1.0, 48000, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.sampleRate << " Hz");
    const AudioClipPtr clip = Synth({{"duration", c.duration},
                                     {"sampleRate", c.sampleRate},
                                     {"loopCrossfade", c.loopCrossfade},
                                     {"layers", {{{"wave", "sine"}, {"frequency", 440}}}}});
    EXPECT_EQ(clip->sampleRate, c.sampleRate);
    // Rounds instead of cutting off, so a product that falls a hair below a whole number does not
    // lose a sample.
    EXPECT_EQ(clip->samples.size(), static_cast<size_t>(std::llround(c.duration * c.sampleRate)));
    EXPECT_NEAR(clip->Length(), c.duration, 1.0 / c.sampleRate);
    EXPECT_EQ(clip->name, "test");
  }
}

TEST(SoundSynth, EnvelopeRisesHoldsAndFallsToSilence) {
  // The attack ends at 0.1 s and the decay at 0.2 s; the level then holds at 0.5 until 0.4 s, and
  // the release reaches zero at the clip's end, 0.5 s.
  const AudioClipPtr clip =
      Synth(Tone(0.5, {{"wave", "sine"},
                       {"frequency", 440},
                       {"envelope", {{"attack", 0.1}, {"decay", 0.1}, {"sustain", 0.5}, {"release", 0.1}}}}));
  EXPECT_EQ(clip->samples.front(), 0.0f);
  EXPECT_NEAR(clip->samples.back(), 0.0f, 1e-6f);
  // On a straight rise the level after a tenth of the attack is 0.1, and the last tenth of the
  // release starts at 0.5 / 10 = 0.05. The bounds here and in the last check sit just above these.
  EXPECT_LT(Peak(*clip, 0.0, 0.01), 0.12f);              // still rising
  EXPECT_NEAR(Peak(*clip, 0.095, 0.105), 0.95f, 0.03f);  // top of the attack, rounded by the limiter
  EXPECT_NEAR(Peak(*clip, 0.25, 0.35), 0.5f, 0.02f);     // sustain
  EXPECT_LT(Peak(*clip, 0.49, 0.5), 0.06f);              // nearly done releasing
}

TEST(SoundSynth, LayerIsSilentOutsideItsStartAndDuration) {
  const AudioClipPtr clip =
      Synth(Tone(0.5, {{"wave", "square"}, {"frequency", 300}, {"start", 0.2}, {"duration", 0.2}}));
  // The layer sounds from 0.2 s to 0.4 s. The check after it starts a millisecond late, so a
  // sample right at the edge does not count.
  EXPECT_EQ(Peak(*clip, 0.0, 0.2), 0.0f);
  EXPECT_GT(Peak(*clip, 0.25, 0.35), 0.5f);
  EXPECT_EQ(Peak(*clip, 0.401, 0.5), 0.0f);
}

TEST(SoundSynth, PitchFollowsFrequencySweepAndArpeggio) {
  const AudioClipPtr sweep =
      Synth(Tone(1.0, {{"wave", "sine"}, {"frequency", {{"from", 200}, {"to", 800}, {"time", 0.5}}}}));
  // The sweep is straight unless told otherwise: it climbs 600 Hz in 0.5 s, so the first tenth of
  // a second runs from 200 to 320 Hz and averages 260. After 0.5 s it stays at 800.
  EXPECT_NEAR(PitchOver(*sweep, 0.0, 0.1), 260.0, 15.0);
  EXPECT_NEAR(PitchOver(*sweep, 0.6, 1.0), 800.0, 10.0);

  const AudioClipPtr arpeggio = Synth(
      Tone(1.0, {{"wave", "triangle"}, {"frequency", 300}, {"arpeggio", {{"steps", {0, 12}}, {"stepTime", 0.5}}}}));
  EXPECT_NEAR(PitchOver(*arpeggio, 0.0, 0.5), 300.0, 5.0);
  // Twelve semitones are an octave, which doubles 300 Hz to 600.
  EXPECT_NEAR(PitchOver(*arpeggio, 0.5, 1.0), 600.0, 5.0);
}

TEST(SoundSynth, LoopCrossfadeJoinsTheEndToTheStart) {
  // 440.25 Hz does not fit a whole number of cycles into one second, so a plain cut would click.
  const json layer = {{"wave", "sine"}, {"frequency", 440.25}, {"envelope", {{"attack", 0}, {"release", 0}}}};
  const json plain = Tone(1.0, layer);
  json looped = plain;
  looped["loopCrossfade"] = 0.05;
  // The steepest change between two neighbouring samples of a full-scale sine, 2 * pi * frequency
  // / rate, here about 0.058. A seam no larger than this is no bigger than a step the tone makes
  // anyway.
  const float largestStep = static_cast<float>(2.0 * 3.14159 * 440.25 / 48000.0);
  const AudioClipPtr cut = Synth(plain);
  const AudioClipPtr joined = Synth(looped);
  // The tone ends a quarter of a cycle away from where it began, so the plain cut leaves a gap
  // much larger than a normal step.
  EXPECT_GT(std::fabs(cut->samples.back() - cut->samples.front()), 2.0f * largestStep);
  EXPECT_LE(std::fabs(joined->samples.back() - joined->samples.front()), largestStep);
}

TEST(SoundSynth, LoudLayersStayBelowFullScale) {
  json layers = json::array();
  // Unlimited, four layers of gain 4 under an overall gain of 4 could add up to 64. The
  // frequencies lie only 1 Hz apart, so the waves stay nearly in step and do add up.
  for (int i = 0; i < 4; ++i) layers.push_back({{"wave", "square"}, {"frequency", 100 + i}, {"gain", 4}});
  const AudioClipPtr clip = Synth({{"duration", 0.2}, {"gain", 4}, {"layers", layers}});
  EXPECT_LT(Peak(*clip, 0.0, 0.2), 1.0f);
}

TEST(SoundSynth, BadDescriptionNamesTheField) {
  struct Case {
    const char* description;
    const char* message;  // what follows the file's name
  };
  // The row with a text as its duration also has an empty list of layers, so it passes only while
  // the duration is checked first. In the envelope row 0.3 + 0.3 = 0.6 s is longer than the 0.5 s
  // sound, and in the row with two layers the second would end at 0.2 + 0.4 = 0.6 s.
  const Case cases[] = {
      {R"([1, 2])", "expected an object"},
      {R"({"layers": [{"wave": "sine", "frequency": 440}]})", "field 'duration': missing"},
      {R"({"duration": 0.5})", "field 'layers': missing"},
      {R"({"duration": 0.5, "layers": []})", "field 'layers': expected a list"},
      {R"({"duration": "long", "layers": []})", "field 'duration': expected a number"},
      {R"({"duration": 0.5, "seed": -3, "layers": [{"wave": "sine", "frequency": 440}]})",
       "field 'seed': expected an integer of at least 0"},
      {R"({"duration": 0.5, "volume": 1, "layers": [{"wave": "sine", "frequency": 440}]})",
       "field 'volume': unknown field"},
      {R"({"duration": 0.5, "layers": [{"frequency": 440}]})", "field 'layers[0].wave': missing"},
      {R"({"duration": 0.5, "layers": [{"wave": "sinus", "frequency": 440}]})",
       "field 'layers[0].wave': expected one of sine, square"},
      {R"({"duration": 0.5, "layers": [{"wave": "saw"}]})", "field 'layers[0].frequency': missing for a saw layer"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": {"to": 300}}]})",
       "field 'layers[0].frequency.from': missing"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"attack": -0.1}}]})",
       "field 'layers[0].envelope.attack': expected a number from 0 to 20"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"atack": 0.1}}]})",
       "field 'layers[0].envelope.atack': unknown field"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"attack": 0.3, "release": 0.3}}]})",
       "field 'layers[0].envelope': attack + decay + release"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440},
          {"wave": "sine", "frequency": 440, "start": 0.2, "duration": 0.4}]})",
       "field 'layers[1].duration': the layer ends at 0.6 s"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440, "arpeggio": {"steps": [0, "up"], "stepTime": 0.1}}]})",
       "field 'layers[0].arpeggio.steps[1]': expected a number"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440, "lowPass": {"cutoff": 30000}}]})",
       "field 'layers[0].lowPass.cutoff': expected a number from 10 to 24000"},
      {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": {"from": 100, "to": 200, "curve": "wobbly"}}]})",
       "field 'layers[0].frequency.curve': expected one of linear, exponential"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      Synth(json::parse(c.description));
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& error) {
      // Only the beginning of the message is compared, so a row may stop early, as where the list
      // of wave names breaks off after two.
      EXPECT_EQ(std::string(error.what()).rfind(std::string("sounds/test.json: ") + c.message, 0), 0u) << error.what();
    }
  }
}

TEST(SoundSynth, EveryExampleSynthesizesToAnAudibleClip) {
  const std::filesystem::path folder = std::filesystem::path(ORCHARD_SOURCE_DIR) / "assets/sounds/examples";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream file(entry.path());
    const AudioClipPtr clip =
        SoundSynth::Synthesize(JsonReader(json::parse(file), entry.path().string()), entry.path().stem().string());
    const float peak = Peak(*clip, 0.0, clip->Length());
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 1.0f);
    ++count;
  }
  // Without a least count, a folder with no examples in it would pass with nothing checked.
  EXPECT_GE(count, 8);
}

}  // namespace
}  // namespace engine

/*
 * Renders a sound from JSON into samples in two stages. ReadDescription checks the values and
 * fills plain structs; RenderLayer then adds each layer into one shared buffer, working frame by
 * frame through pitch, oscillator or noise, filters, envelope and tremolo. Synthesize runs both
 * stages, folds any loop tail back over the start and limits the sum last. Rendering relies on
 * limits the reading stage enforces, such as positive frequencies and step times, and does not
 * check them again.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/audio/SoftLimit.h"
#include "engine/resources/JsonReader.h"

namespace engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double MAX_DURATION = 20.0;
constexpr double MAX_FREQUENCY = 20000.0;
// Slack for comparing sums of seconds: 0.1 + 0.2 comes out a hair above 0.3 in doubles and must
// still fit a sound of 0.3 s.
constexpr double EPSILON = 1e-9;
constexpr size_t MAX_LAYERS = 16;
constexpr double DEFAULT_ATTACK = 0.003;  // just enough to keep the first sample from clicking
constexpr double DEFAULT_RELEASE = 0.01;
constexpr double EXPONENTIAL_STEEPNESS = 5.0;

enum class EWave { Sine, Square, Triangle, Saw, WhiteNoise, PinkNoise };
enum class ECurve { Linear, Exponential, EaseIn, EaseOut };
enum class EEnvelopeCurve { Linear, Exponential };

// The order must match EWave, since ReadLayer indexes this table by the enum value to name the
// wave in an error.
constexpr Named<EWave> WAVE_NAMES[] = {
    {"sine", EWave::Sine}, {"square", EWave::Square},         {"triangle", EWave::Triangle},
    {"saw", EWave::Saw},   {"whiteNoise", EWave::WhiteNoise}, {"pinkNoise", EWave::PinkNoise}};
constexpr Named<ECurve> CURVE_NAMES[] = {{"linear", ECurve::Linear},
                                         {"exponential", ECurve::Exponential},
                                         {"easeIn", ECurve::EaseIn},
                                         {"easeOut", ECurve::EaseOut}};
constexpr Named<EEnvelopeCurve> ENVELOPE_CURVE_NAMES[] = {{"linear", EEnvelopeCurve::Linear},
                                                          {"exponential", EEnvelopeCurve::Exponential}};

// A value that moves from `from` to `to` over `time` seconds of its layer, then holds.
struct Sweep {
  double from = 0.0;
  double to = 0.0;
  ECurve curve = ECurve::Linear;
  double time = 0.0;

  // A time of 0 holds the value at from and keeps At from dividing by zero. RenderLayer also asks
  // this, to reuse one filter coefficient for the whole layer.
  bool Constant() const { return from == to || time <= 0.0; }

  double At(double t) const {
    if (Constant()) return from;
    const double u = std::clamp(t / time, 0.0, 1.0);
    switch (curve) {
      // Equal ratios in equal times: from 200 to 800, halfway gives 400, where the linear curve
      // gives 500. Both ends must be above 0, which ReadSweep checks.
      case ECurve::Exponential: return from * std::pow(to / from, u);
      case ECurve::EaseIn: return from + (to - from) * u * u;
      case ECurve::EaseOut: return from + (to - from) * (1.0 - (1.0 - u) * (1.0 - u));
      case ECurve::Linear: break;
    }
    return from + (to - from) * u;
  }
};

struct Envelope {
  double attack = 0.0;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.0;
  bool exponential = false;
};

// Times are in seconds, and the envelope, sweeps and vibrato delay count from the layer's start,
// not the sound's. Vibrato and tremolo are off at depth 0 and the arpeggio is off when it has no
// steps, so these need no flags.
struct Layer {
  EWave wave = EWave::Sine;
  double start = 0.0;
  double duration = 0.0;
  double gain = 1.0;
  bool hasFrequency = false;
  Sweep frequency;
  double duty = 0.5;
  Envelope envelope;
  double vibratoRate = 0.0;
  double vibratoDepth = 0.0;  // semitones
  double vibratoDelay = 0.0;
  double tremoloRate = 0.0;
  double tremoloDepth = 0.0;
  std::vector<double> arpeggioSteps;  // semitones
  double arpeggioStepTime = 0.0;
  bool arpeggioRepeat = false;
  bool hasLowPass = false;
  Sweep lowPass;
  bool hasHighPass = false;
  Sweep highPass;
};

struct Description {
  int sampleRate = 48000;
  double duration = 0.0;
  double gain = 1.0;
  std::uint64_t seed = 1;
  double loopCrossfade = 0.0;
  std::vector<Layer> layers;
};

// ---- reading ----

std::string Format(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A sweep is either a plain number or {"from", "to", "curve", "time"}.
Sweep ReadSweep(const JsonReader& owner, const std::string& field, double min, double max, double layerDuration) {
  Sweep sweep;
  sweep.time = layerDuration;
  const JsonReader value = owner.Value(field);
  if (value.IsNumber()) {
    sweep.from = sweep.to = value.AsNumberIn(min, max);
    return sweep;
  }
  if (!value.IsObject()) value.Fail("expected a number or an object with from and to");
  value.OnlyFields({"from", "to", "curve", "time"});
  sweep.from = value.NumberIn("from", min, max);
  sweep.to = value.OptionalNumberIn("to", sweep.from, min, max);
  sweep.curve = value.OptionalOneOf("curve", CURVE_NAMES, ECurve::Linear);
  sweep.time = value.OptionalNumberIn("time", layerDuration, 0.0, MAX_DURATION);
  if (sweep.curve == ECurve::Exponential && (sweep.from <= 0.0 || sweep.to <= 0.0))
    value.Fail("curve", "expected from and to above 0 for an exponential sweep");
  return sweep;
}

// The default fades shrink to a quarter of a short layer: at 0.008 s both become 0.002 s. They
// also stand in for fields left out of a given envelope and count toward the total, so an attack
// of 1 s on its own in a 1 s layer fails at 1.01 s.
Envelope ReadEnvelope(const JsonReader& layer, double layerDuration) {
  Envelope envelope;
  envelope.attack = std::min(DEFAULT_ATTACK, layerDuration / 4.0);
  envelope.release = std::min(DEFAULT_RELEASE, layerDuration / 4.0);
  if (!layer.Has("envelope")) return envelope;
  const JsonReader e = layer.Object("envelope");
  e.OnlyFields({"attack", "decay", "sustain", "release", "curve"});
  envelope.attack = e.OptionalNumberIn("attack", envelope.attack, 0.0, MAX_DURATION);
  envelope.decay = e.OptionalNumberIn("decay", 0.0, 0.0, MAX_DURATION);
  envelope.sustain = e.OptionalNumberIn("sustain", 1.0, 0.0, 1.0);
  envelope.release = e.OptionalNumberIn("release", envelope.release, 0.0, MAX_DURATION);
  envelope.exponential =
      e.OptionalOneOf("curve", ENVELOPE_CURVE_NAMES, EEnvelopeCurve::Linear) == EEnvelopeCurve::Exponential;
  const double total = envelope.attack + envelope.decay + envelope.release;
  if (total > layerDuration + EPSILON) {
    e.Fail("attack + decay + release (" + Format(total) + " s) is longer than the layer (" + Format(layerDuration) +
           " s)");
  }
  return envelope;
}

void ReadVibrato(const JsonReader& layer, Layer& out) {
  if (!layer.Has("vibrato")) return;
  const JsonReader vibrato = layer.Object("vibrato");
  vibrato.OnlyFields({"rate", "depth", "delay"});
  out.vibratoRate = vibrato.NumberIn("rate", 0.0, 100.0);
  out.vibratoDepth = vibrato.NumberIn("depth", 0.0, 24.0);
  out.vibratoDelay = vibrato.OptionalNumberIn("delay", 0.0, 0.0, MAX_DURATION);
}

void ReadTremolo(const JsonReader& layer, Layer& out) {
  if (!layer.Has("tremolo")) return;
  const JsonReader tremolo = layer.Object("tremolo");
  tremolo.OnlyFields({"rate", "depth"});
  out.tremoloRate = tremolo.NumberIn("rate", 0.0, 100.0);
  out.tremoloDepth = tremolo.NumberIn("depth", 0.0, 1.0);
}

void ReadArpeggio(const JsonReader& layer, Layer& out) {
  if (!layer.Has("arpeggio")) return;
  const JsonReader arpeggio = layer.Object("arpeggio");
  arpeggio.OnlyFields({"steps", "stepTime", "repeat"});
  const std::vector<JsonReader> steps = arpeggio.Array("steps");
  if (steps.empty()) arpeggio.Fail("steps", "expected a list of semitone steps");
  for (const JsonReader& step : steps) out.arpeggioSteps.push_back(step.AsNumberIn(-48.0, 48.0));
  out.arpeggioStepTime = arpeggio.NumberIn("stepTime", 0.001, MAX_DURATION);
  out.arpeggioRepeat = arpeggio.OptionalBool("repeat", false);
}

Layer ReadLayer(const JsonReader& value, const Description& sound) {
  value.OnlyFields({"wave", "start", "duration", "gain", "frequency", "duty", "envelope", "vibrato", "tremolo",
                    "arpeggio", "lowPass", "highPass"});
  Layer layer;
  layer.wave = value.OneOf("wave", WAVE_NAMES);
  layer.start = value.OptionalNumberIn("start", 0.0, 0.0, sound.duration);
  if (layer.start >= sound.duration) value.Fail("start", "the layer starts after the sound ends");
  // By default a layer runs on through the crossfade tail, so FoldLoopTail has sound to blend. A
  // duration that is given must end within the sound, which is why the check below applies just to
  // that case.
  layer.duration =
      value.OptionalNumberIn("duration", sound.duration + sound.loopCrossfade - layer.start, 0.001, MAX_DURATION);
  if (value.Has("duration") && layer.start + layer.duration > sound.duration + EPSILON) {
    value.Fail("duration", "the layer ends at " + Format(layer.start + layer.duration) +
                               " s, after the sound ends at " + Format(sound.duration) + " s");
  }
  layer.gain = value.OptionalNumberIn("gain", 1.0, 0.0, 4.0);

  // Noise may go without a frequency and then draws a new value on each frame; with one, it holds
  // each value for a cycle. The other waves have no pitch to fall back on.
  const bool noise = layer.wave == EWave::WhiteNoise || layer.wave == EWave::PinkNoise;
  if (value.Has("frequency")) {
    layer.hasFrequency = true;
    layer.frequency = ReadSweep(value, "frequency", 1.0, MAX_FREQUENCY, layer.duration);
  } else if (!noise) {
    value.Fail("frequency",
               "missing for a " + std::string(WAVE_NAMES[static_cast<size_t>(layer.wave)].name) + " layer");
  }
  layer.duty = value.OptionalNumberIn("duty", 0.5, 0.05, 0.95);
  layer.envelope = ReadEnvelope(value, layer.duration);
  ReadVibrato(value, layer);
  ReadTremolo(value, layer);
  ReadArpeggio(value, layer);

  const double nyquist = sound.sampleRate / 2.0;
  const auto readFilter = [&](const char* field, bool& enabled, Sweep& cutoff) {
    if (!value.Has(field)) return;
    const JsonReader filter = value.Object(field);
    filter.OnlyFields({"cutoff"});
    enabled = true;
    cutoff = ReadSweep(filter, "cutoff", 10.0, nyquist, layer.duration);
  };
  readFilter("lowPass", layer.hasLowPass, layer.lowPass);
  readFilter("highPass", layer.hasHighPass, layer.highPass);
  return layer;
}

// The rate, duration and crossfade are read before the layers, because ReadLayer uses them for its
// limits and defaults. The crossfade is at most half the duration, so the head that is blended
// fits inside the clip.
Description ReadDescription(const JsonReader& value) {
  value.OnlyFields({"sampleRate", "duration", "gain", "seed", "loopCrossfade", "layers"});
  Description sound;
  sound.sampleRate = value.OptionalIntIn("sampleRate", 48000, 8000, 192000);
  sound.duration = value.NumberIn("duration", 0.001, MAX_DURATION);
  sound.gain = value.OptionalNumberIn("gain", 1.0, 0.0, 4.0);
  sound.seed = static_cast<std::uint64_t>(value.OptionalIntAtLeast("seed", 1, 0));
  sound.loopCrossfade = value.OptionalNumberIn("loopCrossfade", 0.0, 0.0, sound.duration / 2.0);

  const std::vector<JsonReader> layers = value.Array("layers");
  if (layers.empty()) value.Fail("layers", "expected a list of at least one layer");
  if (layers.size() > MAX_LAYERS) value.Fail("layers", "expected at most " + std::to_string(MAX_LAYERS) + " layers");
  for (const JsonReader& layer : layers) sound.layers.push_back(ReadLayer(layer, sound));
  return sound;
}

// ---- rendering ----

class NoiseSource {
 public:
  // The generator needs a state other than 0, since its shifts and xors would keep 0 at 0 for
  // ever; setting the low bit ensures that. SplitMix first scatters neighbouring seeds, such as
  // those of two layers in a row.
  explicit NoiseSource(std::uint64_t seed) : state(SplitMix(seed) | 1u) {}

  float White() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t bits = (state * 0x2545F4914F6CDD1DULL) >> 40;  // 24 random bits
    // 24 bits fit a float exactly, so the result runs from -1 to just below 1.
    return static_cast<float>(bits) * (2.0f / 16777216.0f) - 1.0f;
  }

  // Paul Kellet's pink filter over white noise; the final scale keeps it near full range.
  float Pink(float white) {
    pink[0] = 0.99886f * pink[0] + white * 0.0555179f;
    pink[1] = 0.99332f * pink[1] + white * 0.0750759f;
    pink[2] = 0.96900f * pink[2] + white * 0.1538520f;
    pink[3] = 0.86650f * pink[3] + white * 0.3104856f;
    pink[4] = 0.55000f * pink[4] + white * 0.5329522f;
    pink[5] = -0.7616f * pink[5] - white * 0.0168980f;
    const float value = pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + white * 0.5362f;
    // Holds the previous frame's white value, so it is stored after the sum above has read it. The
    // stages carry over between calls, so Pink must run once per frame, in order.
    pink[6] = white * 0.115926f;
    return value * 0.11f;
  }

 private:
  static std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
  }

  std::uint64_t state;
  std::array<float, 7> pink{};
};

// Softens the step of a saw or square edge (polyBLEP) so high notes do not alias into hiss.
double EdgeCorrection(double phase, double step) {
  // Here phase is the place in the cycle, 0 to 1, and step is how far one frame moves it. The
  // correction is -1 at phase 0 and fades to 0 one step later; before the wrap it climbs from 0 to
  // 1. A saw at phase 0 becomes -1 + 1 = 0, the middle of its jump. A step of 0 enters neither
  // branch, so nothing divides by zero.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillate(EWave wave, double phase, double step, double duty) {
  switch (wave) {
    case EWave::Sine: return std::sin(TWO_PI * phase);
    // The quarter shift makes it start at 0 and rise like the sine, with 1 at phase 0.25 and -1 at
    // 0.75.
    case EWave::Triangle: return 1.0 - 4.0 * std::fabs(std::fmod(phase + 0.25, 1.0) - 0.5);
    case EWave::Saw: return 2.0 * phase - 1.0 - EdgeCorrection(phase, step);
    case EWave::Square: {
      // Centred, so a narrow pulse carries no offset.
      const double raw = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
      // The rise is at phase 0 and the fall at duty. Adding 1 - duty moves the fall to 0, so the
      // same correction serves it with the opposite sign.
      return raw + EdgeCorrection(phase, step) - EdgeCorrection(std::fmod(phase + 1.0 - duty, 1.0), step);
    }
    case EWave::WhiteNoise:
    case EWave::PinkNoise: break;
  }
  return 0.0;
}

// Falls from 1 to 0 as u goes 0..1, linearly or with an exponential-like drop that still ends at 0.
double Fall(double u, bool exponential) {
  if (!exponential) return 1.0 - u;
  // The raw curve would stop at exp(-5), about 0.0067, short of silence. Taking that floor off and
  // rescaling makes the ends exactly 1 and 0; halfway gives about 0.076.
  const double floor = std::exp(-EXPONENTIAL_STEEPNESS);
  return (std::exp(-EXPONENTIAL_STEEPNESS * u) - floor) / (1.0 - floor);
}

// The release starts from the sustain level, which fits because ReadEnvelope has attack and decay
// end before it. In a linear 1 s layer with attack 0.1, decay 0.2, sustain 0.5 and release 0.3, t
// = 0.2 gives 0.75 and t = 0.85 gives 0.25. A part of length 0 is skipped without a division.
double EnvelopeAt(const Envelope& envelope, double t, double duration) {
  const double releaseStart = duration - envelope.release;
  if (envelope.release > 0.0 && t >= releaseStart) {
    return envelope.sustain * Fall(std::min(1.0, (t - releaseStart) / envelope.release), envelope.exponential);
  }
  if (t < envelope.attack) return t / envelope.attack;
  const double sinceAttack = t - envelope.attack;
  if (sinceAttack < envelope.decay) {
    const double u = sinceAttack / envelope.decay;
    return envelope.sustain + (1.0 - envelope.sustain) * Fall(u, envelope.exponential);
  }
  return envelope.sustain;
}

// The share of the gap between the filter's state and its input that closes on each frame: 1000 Hz
// at a rate of 48000 gives about 0.123. It stays between 0 and 1 for a positive cutoff, so the
// state cannot overshoot.
double OnePoleCoefficient(double cutoff, int sampleRate) { return 1.0 - std::exp(-TWO_PI * cutoff / sampleRate); }

void RenderLayer(const Layer& layer, std::uint64_t seed, int sampleRate, std::vector<float>& mix) {
  const size_t offset = static_cast<size_t>(std::llround(layer.start * sampleRate));
  if (offset >= mix.size()) return;
  // Start and length are rounded separately, so their sum can pass the end of the buffer; the
  // clamp keeps the writes inside.
  const size_t frames = std::min(static_cast<size_t>(std::llround(layer.duration * sampleRate)), mix.size() - offset);
  if (frames == 0) return;

  NoiseSource noise(seed);
  const bool noiseWave = layer.wave == EWave::WhiteNoise || layer.wave == EWave::PinkNoise;
  // The envelope runs on a clock that puts the last frame exactly at the layer's end.
  const double envelopeStep = frames > 1 ? layer.duration / static_cast<double>(frames - 1) : 0.0;
  const double lowPassFixed = layer.hasLowPass ? OnePoleCoefficient(layer.lowPass.from, sampleRate) : 0.0;
  const double highPassFixed = layer.hasHighPass ? OnePoleCoefficient(layer.highPass.from, sampleRate) : 0.0;

  double phase = 0.0;
  // The order of draws decides the samples, so adding or moving a call to White changes how
  // existing noise layers sound.
  float held = noise.White();
  double lowPassState = 0.0;
  double highPassState = 0.0;

  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double frequency = layer.hasFrequency ? layer.frequency.At(t) : 0.0;
    if (!layer.arpeggioSteps.empty()) {
      size_t step = static_cast<size_t>(t / layer.arpeggioStepTime);
      // At 0.25 s with a stepTime of 0.1 s the index is 2. With two steps, repeating wraps it to
      // 0; otherwise it stays on the last, 1.
      step = layer.arpeggioRepeat ? step % layer.arpeggioSteps.size() : std::min(step, layer.arpeggioSteps.size() - 1);
      frequency *= std::exp2(layer.arpeggioSteps[step] / 12.0);
    }
    // Counting the sine from the delay makes it start at 0, so the pitch does not jump when the
    // vibrato sets in.
    if (layer.vibratoDepth > 0.0 && t >= layer.vibratoDelay) {
      frequency *=
          std::exp2(layer.vibratoDepth * std::sin(TWO_PI * layer.vibratoRate * (t - layer.vibratoDelay)) / 12.0);
    }
    // Half a cycle per frame is the highest pitch the rate can carry, and an arpeggio step of 48
    // semitones alone raises the frequency 16 times. The cap also keeps phase below 1.5, so one
    // subtraction wraps it.
    const double phaseStep = std::min(frequency / sampleRate, 0.5);

    double value = 0.0;
    if (noiseWave) {
      const float white = layer.hasFrequency ? held : noise.White();
      value = layer.wave == EWave::PinkNoise ? noise.Pink(white) : white;
    } else {
      value = Oscillate(layer.wave, phase, phaseStep, layer.duty);
    }
    phase += phaseStep;
    if (phase >= 1.0) {
      phase -= 1.0;
      if (noiseWave && layer.hasFrequency) held = noise.White();  // sample-and-hold gives pitched noise
    }

    if (layer.hasLowPass) {
      const double a = layer.lowPass.Constant() ? lowPassFixed : OnePoleCoefficient(layer.lowPass.At(t), sampleRate);
      lowPassState += a * (value - lowPassState);
      value = lowPassState;
    }
    if (layer.hasHighPass) {
      const double a = layer.highPass.Constant() ? highPassFixed : OnePoleCoefficient(layer.highPass.At(t), sampleRate);
      // The state follows the slow part of the signal, and taking it away leaves the high part.
      // The input here is already low-passed when both filters are on.
      highPassState += a * (value - highPassState);
      value -= highPassState;
    }

    // The envelope comes after the filters, so its fall to 0 also silences what their states still
    // hold.
    double level = layer.gain * EnvelopeAt(layer.envelope, static_cast<double>(i) * envelopeStep, layer.duration);
    if (layer.tremoloDepth > 0.0) {
      // Starts at full level and dips to 1 - depth: a depth of 0.4 moves the factor between 1 and
      // 0.6.
      level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(TWO_PI * layer.tremoloRate * t));
    }
    mix[offset + i] += static_cast<float>(value * level);
  }
}

// Folds the tail past the loop point over the head, so the end of the clip runs on into its start.
void FoldLoopTail(std::vector<float>& samples, size_t clipFrames) {
  const size_t fade = samples.size() - clipFrames;
  for (size_t i = 0; i < fade; ++i) {
    // At w = 0 the first sample becomes the one that would have followed the clip's last, so the
    // loop point has no seam. The weights add up to 1 and hand over to the head's own samples:
    // over 4 frames w is 0, 0.25, 0.5 and 0.75.
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    samples[i] = samples[i] * w + samples[clipFrames + i] * (1.0f - w);
  }
  samples.resize(clipFrames);
}

}  // namespace

void SoundSynth::Check(const JsonReader& description) { ReadDescription(description); }

AudioClipPtr SoundSynth::Synthesize(const JsonReader& description, const std::string& name) {
  const Description sound = ReadDescription(description);
  const size_t clipFrames = static_cast<size_t>(std::llround(sound.duration * sound.sampleRate));
  const size_t tailFrames = static_cast<size_t>(std::llround(sound.loopCrossfade * sound.sampleRate));

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sound.sampleRate;
  clip->samples.assign(clipFrames + tailFrames, 0.0f);
  for (size_t i = 0; i < sound.layers.size(); ++i) {
    // The layer's index goes into its seed, so two noise layers in one sound do not repeat the
    // same samples.
    RenderLayer(sound.layers[i], sound.seed * 1000003ULL + i, sound.sampleRate, clip->samples);
  }
  if (tailFrames > 0) FoldLoopTail(clip->samples, clipFrames);
  // Limiting comes last, on the finished sum: at gain 1, two layers peaking together at 0.7 reach
  // 1.4 and come out near 0.98, while sums up to 0.8 pass unchanged.
  for (float& sample : clip->samples) sample = SoftLimit(sample * static_cast<float>(sound.gain));
  return clip;
}

}  // namespace engine

#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoftLimit.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr double TWO_PI = 6.283185307179586;
constexpr double MAX_DURATION = 20.0;
constexpr double MAX_FREQUENCY = 20000.0;
constexpr double EPSILON = 1e-9;
constexpr size_t MAX_LAYERS = 16;
constexpr double DEFAULT_ATTACK = 0.003;  // just enough to keep the first sample from clicking
constexpr double DEFAULT_RELEASE = 0.01;
constexpr double EXPONENTIAL_STEEPNESS = 5.0;

enum class EWave { Sine, Square, Triangle, Saw, WhiteNoise, PinkNoise };
enum class ECurve { Linear, Exponential, EaseIn, EaseOut };
enum class EEnvelopeCurve { Linear, Exponential };

constexpr std::array<std::string_view, 6> WAVE_NAMES = {"sine", "square", "triangle", "saw", "whiteNoise", "pinkNoise"};
constexpr std::array<std::string_view, 4> CURVE_NAMES = {"linear", "exponential", "easeIn", "easeOut"};
constexpr std::array<std::string_view, 2> ENVELOPE_CURVE_NAMES = {"linear", "exponential"};

// A value that moves from `from` to `to` over `time` seconds of its layer, then holds.
struct Sweep {
  double from = 0.0;
  double to = 0.0;
  ECurve curve = ECurve::Linear;
  double time = 0.0;

  bool Constant() const { return from == to || time <= 0.0; }

  double At(double t) const {
    if (Constant()) return from;
    const double u = std::clamp(t / time, 0.0, 1.0);
    switch (curve) {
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

// ---- reading, with the path of every field for error messages ----

std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Format(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
  throw std::runtime_error((path.empty() ? std::string("sound description") : path) + ": " + problem);
}

void ExpectObject(const json& value, const std::string& path) {
  if (!value.is_object()) Fail(path, "expected an object");
}

void ExpectKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> keys) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(Join(path, key), "unknown field");
  }
}

double CheckNumber(const json& value, const std::string& path, double min, double max) {
  if (!value.is_number()) Fail(path, "expected a number");
  const double number = value.get<double>();
  if (!std::isfinite(number)) Fail(path, "expected a finite number");
  if (number < min) Fail(path, "must be at least " + Format(min) + " (got " + Format(number) + ")");
  if (number > max) Fail(path, "must be at most " + Format(max) + " (got " + Format(number) + ")");
  return number;
}

double ReadNumber(const json& object, const std::string& path, std::string_view key, double fallback, double min,
                  double max) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  return CheckNumber(*found, Join(path, key), min, max);
}

double RequireNumber(const json& object, const std::string& path, std::string_view key, double min, double max) {
  if (!object.contains(key)) Fail(Join(path, key), "required");
  return ReadNumber(object, path, key, 0.0, min, max);
}

bool ReadBool(const json& object, const std::string& path, std::string_view key, bool fallback) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  if (!found->is_boolean()) Fail(Join(path, key), "expected true or false");
  return found->get<bool>();
}

template <typename Enum, size_t N>
Enum ReadChoice(const json& object, const std::string& path, std::string_view key, Enum fallback,
                const std::array<std::string_view, N>& names) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  const std::string fieldPath = Join(path, key);
  std::string choices;
  for (const std::string_view name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
  if (!found->is_string()) Fail(fieldPath, "expected one of " + choices);
  const std::string text = found->get<std::string>();
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<Enum>(i);
  }
  Fail(fieldPath, "unknown value '" + text + "' (expected one of " + choices + ")");
}

// A sweep is either a plain number or {"from", "to", "curve", "time"}.
Sweep ReadSweep(const json& value, const std::string& path, double min, double max, double layerDuration) {
  Sweep sweep;
  sweep.time = layerDuration;
  if (value.is_number()) {
    sweep.from = sweep.to = CheckNumber(value, path, min, max);
    return sweep;
  }
  if (!value.is_object()) Fail(path, "expected a number or an object with from and to");
  ExpectKeys(value, path, {"from", "to", "curve", "time"});
  sweep.from = RequireNumber(value, path, "from", min, max);
  sweep.to = ReadNumber(value, path, "to", sweep.from, min, max);
  sweep.curve = ReadChoice(value, path, "curve", ECurve::Linear, CURVE_NAMES);
  sweep.time = ReadNumber(value, path, "time", layerDuration, 0.0, MAX_DURATION);
  if (sweep.curve == ECurve::Exponential && (sweep.from <= 0.0 || sweep.to <= 0.0)) {
    Fail(Join(path, "curve"), "an exponential sweep needs from and to above 0");
  }
  return sweep;
}

Envelope ReadEnvelope(const json& layer, const std::string& path, double layerDuration) {
  Envelope envelope;
  envelope.attack = std::min(DEFAULT_ATTACK, layerDuration / 4.0);
  envelope.release = std::min(DEFAULT_RELEASE, layerDuration / 4.0);
  const auto found = layer.find("envelope");
  if (found == layer.end()) return envelope;
  const std::string envelopePath = Join(path, "envelope");
  ExpectObject(*found, envelopePath);
  ExpectKeys(*found, envelopePath, {"attack", "decay", "sustain", "release", "curve"});
  envelope.attack = ReadNumber(*found, envelopePath, "attack", envelope.attack, 0.0, MAX_DURATION);
  envelope.decay = ReadNumber(*found, envelopePath, "decay", 0.0, 0.0, MAX_DURATION);
  envelope.sustain = ReadNumber(*found, envelopePath, "sustain", 1.0, 0.0, 1.0);
  envelope.release = ReadNumber(*found, envelopePath, "release", envelope.release, 0.0, MAX_DURATION);
  envelope.exponential = ReadChoice(*found, envelopePath, "curve", EEnvelopeCurve::Linear, ENVELOPE_CURVE_NAMES) ==
                         EEnvelopeCurve::Exponential;
  const double total = envelope.attack + envelope.decay + envelope.release;
  if (total > layerDuration + EPSILON) {
    Fail(envelopePath, "attack + decay + release (" + Format(total) + " s) is longer than the layer (" +
                           Format(layerDuration) + " s)");
  }
  return envelope;
}

void ReadVibrato(const json& layer, const std::string& path, Layer& out) {
  const auto found = layer.find("vibrato");
  if (found == layer.end()) return;
  const std::string vibratoPath = Join(path, "vibrato");
  ExpectObject(*found, vibratoPath);
  ExpectKeys(*found, vibratoPath, {"rate", "depth", "delay"});
  out.vibratoRate = RequireNumber(*found, vibratoPath, "rate", 0.0, 100.0);
  out.vibratoDepth = RequireNumber(*found, vibratoPath, "depth", 0.0, 24.0);
  out.vibratoDelay = ReadNumber(*found, vibratoPath, "delay", 0.0, 0.0, MAX_DURATION);
}

void ReadTremolo(const json& layer, const std::string& path, Layer& out) {
  const auto found = layer.find("tremolo");
  if (found == layer.end()) return;
  const std::string tremoloPath = Join(path, "tremolo");
  ExpectObject(*found, tremoloPath);
  ExpectKeys(*found, tremoloPath, {"rate", "depth"});
  out.tremoloRate = RequireNumber(*found, tremoloPath, "rate", 0.0, 100.0);
  out.tremoloDepth = RequireNumber(*found, tremoloPath, "depth", 0.0, 1.0);
}

void ReadArpeggio(const json& layer, const std::string& path, Layer& out) {
  const auto found = layer.find("arpeggio");
  if (found == layer.end()) return;
  const std::string arpeggioPath = Join(path, "arpeggio");
  ExpectObject(*found, arpeggioPath);
  ExpectKeys(*found, arpeggioPath, {"steps", "stepTime", "repeat"});
  const std::string stepsPath = Join(arpeggioPath, "steps");
  const auto steps = found->find("steps");
  if (steps == found->end()) Fail(stepsPath, "required");
  if (!steps->is_array() || steps->empty()) Fail(stepsPath, "expected a list of semitone steps");
  for (size_t i = 0; i < steps->size(); ++i) {
    out.arpeggioSteps.push_back(CheckNumber((*steps)[i], stepsPath + "[" + std::to_string(i) + "]", -48.0, 48.0));
  }
  out.arpeggioStepTime = RequireNumber(*found, arpeggioPath, "stepTime", 0.001, MAX_DURATION);
  out.arpeggioRepeat = ReadBool(*found, arpeggioPath, "repeat", false);
}

Layer ReadLayer(const json& value, const std::string& path, const Description& sound) {
  ExpectObject(value, path);
  ExpectKeys(value, path,
             {"wave", "start", "duration", "gain", "frequency", "duty", "envelope", "vibrato", "tremolo", "arpeggio",
              "lowPass", "highPass"});
  Layer layer;
  if (!value.contains("wave")) Fail(Join(path, "wave"), "required");
  layer.wave = ReadChoice(value, path, "wave", EWave::Sine, WAVE_NAMES);
  layer.start = ReadNumber(value, path, "start", 0.0, 0.0, sound.duration);
  if (layer.start >= sound.duration) Fail(Join(path, "start"), "the layer starts after the sound ends");
  layer.duration =
      ReadNumber(value, path, "duration", sound.duration + sound.loopCrossfade - layer.start, 0.001, MAX_DURATION);
  if (value.contains("duration") && layer.start + layer.duration > sound.duration + EPSILON) {
    Fail(Join(path, "duration"), "the layer ends at " + Format(layer.start + layer.duration) +
                                     " s, after the sound ends at " + Format(sound.duration) + " s");
  }
  layer.gain = ReadNumber(value, path, "gain", 1.0, 0.0, 4.0);

  const bool noise = layer.wave == EWave::WhiteNoise || layer.wave == EWave::PinkNoise;
  const auto frequency = value.find("frequency");
  if (frequency != value.end()) {
    layer.hasFrequency = true;
    layer.frequency = ReadSweep(*frequency, Join(path, "frequency"), 1.0, MAX_FREQUENCY, layer.duration);
  } else if (!noise) {
    Fail(Join(path, "frequency"),
         "required for a " + std::string(WAVE_NAMES[static_cast<size_t>(layer.wave)]) + " layer");
  }
  layer.duty = ReadNumber(value, path, "duty", 0.5, 0.05, 0.95);
  layer.envelope = ReadEnvelope(value, path, layer.duration);
  ReadVibrato(value, path, layer);
  ReadTremolo(value, path, layer);
  ReadArpeggio(value, path, layer);

  const double nyquist = sound.sampleRate / 2.0;
  const auto readFilter = [&](std::string_view key, bool& enabled, Sweep& cutoff) {
    const auto found = value.find(key);
    if (found == value.end()) return;
    const std::string filterPath = Join(path, key);
    ExpectObject(*found, filterPath);
    ExpectKeys(*found, filterPath, {"cutoff"});
    const std::string cutoffPath = Join(filterPath, "cutoff");
    if (!found->contains("cutoff")) Fail(cutoffPath, "required");
    enabled = true;
    cutoff = ReadSweep((*found)["cutoff"], cutoffPath, 10.0, nyquist, layer.duration);
  };
  readFilter("lowPass", layer.hasLowPass, layer.lowPass);
  readFilter("highPass", layer.hasHighPass, layer.highPass);
  return layer;
}

Description ReadDescription(const json& value) {
  ExpectObject(value, "");
  ExpectKeys(value, "", {"sampleRate", "duration", "gain", "seed", "loopCrossfade", "layers"});
  Description sound;
  sound.sampleRate = static_cast<int>(ReadNumber(value, "", "sampleRate", 48000.0, 8000.0, 192000.0));
  sound.duration = RequireNumber(value, "", "duration", 0.001, MAX_DURATION);
  sound.gain = ReadNumber(value, "", "gain", 1.0, 0.0, 4.0);
  if (const auto seed = value.find("seed"); seed != value.end()) {
    if (!seed->is_number_integer() || seed->get<long long>() < 0) Fail("seed", "expected a whole number >= 0");
    sound.seed = seed->get<std::uint64_t>();
  }
  sound.loopCrossfade = ReadNumber(value, "", "loopCrossfade", 0.0, 0.0, sound.duration / 2.0);

  const auto layers = value.find("layers");
  if (layers == value.end()) Fail("layers", "required");
  if (!layers->is_array() || layers->empty()) Fail("layers", "expected a list of at least one layer");
  if (layers->size() > MAX_LAYERS) Fail("layers", "at most " + std::to_string(MAX_LAYERS) + " layers");
  for (size_t i = 0; i < layers->size(); ++i) {
    sound.layers.push_back(ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]", sound));
  }
  return sound;
}

// ---- rendering ----

class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : state(SplitMix(seed) | 1u) {}

  float White() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t bits = (state * 0x2545F4914F6CDD1DULL) >> 40;  // 24 random bits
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
    case EWave::Triangle: return 1.0 - 4.0 * std::fabs(std::fmod(phase + 0.25, 1.0) - 0.5);
    case EWave::Saw: return 2.0 * phase - 1.0 - EdgeCorrection(phase, step);
    case EWave::Square: {
      // Centred, so a narrow pulse carries no offset.
      const double raw = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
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
  const double floor = std::exp(-EXPONENTIAL_STEEPNESS);
  return (std::exp(-EXPONENTIAL_STEEPNESS * u) - floor) / (1.0 - floor);
}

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

double OnePoleCoefficient(double cutoff, int sampleRate) { return 1.0 - std::exp(-TWO_PI * cutoff / sampleRate); }

void RenderLayer(const Layer& layer, std::uint64_t seed, int sampleRate, std::vector<float>& mix) {
  const size_t offset = static_cast<size_t>(std::llround(layer.start * sampleRate));
  if (offset >= mix.size()) return;
  const size_t frames = std::min(static_cast<size_t>(std::llround(layer.duration * sampleRate)), mix.size() - offset);
  if (frames == 0) return;

  NoiseSource noise(seed);
  const bool noiseWave = layer.wave == EWave::WhiteNoise || layer.wave == EWave::PinkNoise;
  // The envelope runs on a clock that puts the last frame exactly at the layer's end.
  const double envelopeStep = frames > 1 ? layer.duration / static_cast<double>(frames - 1) : 0.0;
  const double lowPassFixed = layer.hasLowPass ? OnePoleCoefficient(layer.lowPass.from, sampleRate) : 0.0;
  const double highPassFixed = layer.hasHighPass ? OnePoleCoefficient(layer.highPass.from, sampleRate) : 0.0;

  double phase = 0.0;
  float held = noise.White();
  double lowPassState = 0.0;
  double highPassState = 0.0;

  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double frequency = layer.hasFrequency ? layer.frequency.At(t) : 0.0;
    if (!layer.arpeggioSteps.empty()) {
      size_t step = static_cast<size_t>(t / layer.arpeggioStepTime);
      step = layer.arpeggioRepeat ? step % layer.arpeggioSteps.size() : std::min(step, layer.arpeggioSteps.size() - 1);
      frequency *= std::exp2(layer.arpeggioSteps[step] / 12.0);
    }
    if (layer.vibratoDepth > 0.0 && t >= layer.vibratoDelay) {
      frequency *=
          std::exp2(layer.vibratoDepth * std::sin(TWO_PI * layer.vibratoRate * (t - layer.vibratoDelay)) / 12.0);
    }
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
      highPassState += a * (value - highPassState);
      value -= highPassState;
    }

    double level = layer.gain * EnvelopeAt(layer.envelope, static_cast<double>(i) * envelopeStep, layer.duration);
    if (layer.tremoloDepth > 0.0) {
      level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(TWO_PI * layer.tremoloRate * t));
    }
    mix[offset + i] += static_cast<float>(value * level);
  }
}

// Folds the tail past the loop point over the head, so the end of the clip runs on into its start.
void FoldLoopTail(std::vector<float>& samples, size_t clipFrames) {
  const size_t fade = samples.size() - clipFrames;
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    samples[i] = samples[i] * w + samples[clipFrames + i] * (1.0f - w);
  }
  samples.resize(clipFrames);
}

}  // namespace

AudioClipPtr SoundSynth::Synthesize(const nlohmann::json& description, const std::string& name) {
  const Description sound = ReadDescription(description);
  const size_t clipFrames = static_cast<size_t>(std::llround(sound.duration * sound.sampleRate));
  const size_t tailFrames = static_cast<size_t>(std::llround(sound.loopCrossfade * sound.sampleRate));

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sound.sampleRate;
  clip->samples.assign(clipFrames + tailFrames, 0.0f);
  for (size_t i = 0; i < sound.layers.size(); ++i) {
    RenderLayer(sound.layers[i], sound.seed * 1000003ULL + i, sound.sampleRate, clip->samples);
  }
  if (tailFrames > 0) FoldLoopTail(clip->samples, clipFrames);
  for (float& sample : clip->samples) sample = SoftLimit(sample * static_cast<float>(sound.gain));
  return clip;
}

}  // namespace engine

/*
 * Times the mixer on many looping voices and the synthesizer on the example sound descriptions.
 * The mixer benchmark is registered statically; the synthesis ones are registered in main, because
 * their names and number depend on the files found. Descriptions are loaded and parsed before any
 * timing starts, and with none found the program exits with 1.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::AudioVoiceHandle;

constexpr int SAMPLE_RATE = 48000;
constexpr int BLOCK_FRAMES = 512;  // a typical device callback

AudioClipPtr ToneClip(double seconds, double frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  // The length in samples is rounded down, at the clip's own default rate rather than SAMPLE_RATE.
  const size_t count = static_cast<size_t>(seconds * clip->sampleRate);
  for (size_t i = 0; i < count; ++i) {
    clip->samples.push_back(0.05f * static_cast<float>(std::sin(6.283185307 * frequency * i / clip->sampleRate)));
  }
  return clip;
}

// One second of 48 kHz stereo from 32 looping voices at assorted pitches, in device-sized blocks.
void MixThirtyTwoVoicesForOneSecond(benchmark::State& state) {
  AudioMixer mixer;
  // 1.3 s at 330 Hz is 429 whole cycles, so the loop joins near the start of a cycle.
  const AudioClipPtr clip = ToneClip(1.3, 330.0);
  for (int i = 0; i < 32; ++i) {
    const AudioVoiceHandle voice = mixer.CreateVoice();
    mixer.SetClip(voice, clip);
    mixer.SetLoop(voice, true);
    // Pitches run from 0.75 to 1.37 and step over exactly 1, from 0.99 to 1.01.
    mixer.SetPitch(voice, 0.75f + 0.02f * i);
    mixer.Play(voice);
  }
  std::vector<float> block(2 * BLOCK_FRAMES);
  for (auto _ : state) {
    for (int done = 0; done < SAMPLE_RATE; done += BLOCK_FRAMES) {
      // 48,000 is not a multiple of 512: after 93 full blocks the 94th asks for the remaining 384
      // frames, which keeps the total at exactly one second.
      const int frames = std::min(BLOCK_FRAMES, SAMPLE_RATE - done);
      mixer.Mix(block.data(), frames, SAMPLE_RATE);
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * SAMPLE_RATE);
}
BENCHMARK(MixThirtyTwoVoicesForOneSecond)->Unit(benchmark::kMicrosecond);

// The path comes from the running binary through Linux's /proc, so the working directory does not
// matter.
std::filesystem::path ExamplesFolder() {
  // The build copies assets/ beside the binaries.
  return std::filesystem::canonical("/proc/self/exe").parent_path() / "assets/sounds/examples";
}

struct Example {
  std::string name;
  engine::JsonReader description;
};

std::vector<Example> LoadExamples() {
  std::vector<Example> examples;
  const std::filesystem::path folder = ExamplesFolder();
  // A missing folder gives an empty list, which main reports; the directory iterator would throw
  // instead.
  if (!std::filesystem::is_directory(folder)) return examples;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    examples.push_back(
        {entry.path().stem().string(), engine::JsonReader(nlohmann::json::parse(file), entry.path().string())});
  }
  // Directory order is unspecified, so sorting keeps the benchmarks in the same order from run to
  // run.
  std::sort(examples.begin(), examples.end(), [](const Example& a, const Example& b) { return a.name < b.name; });
  return examples;
}

}  // namespace

int main(int argc, char** argv) {
  // The registered lambdas hold references to this vector and its elements, so it must stay alive
  // and unchanged until the benchmarks have run.
  const std::vector<Example> examples = LoadExamples();
  if (examples.empty()) {
    std::fprintf(stderr, "no example sounds under %s\n", ExamplesFolder().string().c_str());
    return 1;
  }
  benchmark::RegisterBenchmark("SynthesizeAllExamples", [&examples](benchmark::State& state) {
    for (auto _ : state) {
      for (const Example& example : examples) {
        benchmark::DoNotOptimize(engine::SoundSynth::Synthesize(example.description, example.name));
      }
    }
    // One iteration covers the whole set, so the item rate is sounds per second: 10 iterations
    // over 12 examples count as 120.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(examples.size()));
  })->Unit(benchmark::kMillisecond);
  for (const Example& example : examples) {
    benchmark::RegisterBenchmark(("Synthesize/" + example.name).c_str(), [&example](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(engine::SoundSynth::Synthesize(example.description, example.name));
    })->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  // Initialize takes out the flags it knows; anything left over is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

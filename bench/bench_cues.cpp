#include <benchmark/benchmark.h>

#include "content/sounds/CueLibrary.h"
#include "game/vocabulary/AudioType.h"

namespace {

// What synthesizing every cue of the game costs (assets beside the program): the warm-up after
// the first frame pays it on its own thread.
void SynthesizeEveryCue(benchmark::State& state) {
  for (auto _ : state) {
    for (const Orvanta::AudioType type : Orvanta::ALL_AUDIO_TYPES) {
      benchmark::DoNotOptimize(content::CueLibrary::Synthesize(type));
    }
  }
}
BENCHMARK(SynthesizeEveryCue)->Unit(benchmark::kMillisecond);

// What start-up pays for the cues now: every description read and checked, no sample made.
void DescribeEveryCue(benchmark::State& state) {
  for (auto _ : state) {
    for (const Orvanta::AudioType type : Orvanta::ALL_AUDIO_TYPES) {
      benchmark::DoNotOptimize(content::CueLibrary::Describe(type));
    }
  }
}
BENCHMARK(DescribeEveryCue)->Unit(benchmark::kMillisecond);

// The dearest single cue: a two-second cutting loop.
void SynthesizeOneCuttingLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::CueLibrary::Synthesize(Orvanta::AudioType::DomatesKesme));
}
BENCHMARK(SynthesizeOneCuttingLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

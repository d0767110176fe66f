#include <benchmark/benchmark.h>

#include "content/sounds/CueLibrary.h"
#include "game/vocabulary/AudioType.h"

namespace {

// What start-up pays to synthesize every cue of the game (assets beside the program).
void SynthesizeEveryCue(benchmark::State& state) {
  for (auto _ : state) {
    for (const Orvanta::AudioType type : Orvanta::ALL_AUDIO_TYPES) {
      benchmark::DoNotOptimize(content::CueLibrary::Synthesize(type));
    }
  }
}
BENCHMARK(SynthesizeEveryCue)->Unit(benchmark::kMillisecond);

// The dearest single cue: a two-second cutting loop.
void SynthesizeOneCuttingLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::CueLibrary::Synthesize(Orvanta::AudioType::DomatesKesme));
}
BENCHMARK(SynthesizeOneCuttingLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

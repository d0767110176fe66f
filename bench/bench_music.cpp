#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/sounds/MusicLibrary.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/MusicSynth.h"
#include "engine/resources/Resources.h"

// What the background music costs the sound device's thread: one second of each loop of the game
// (assets beside the program), made in device-sized blocks as the device asks for it. The real
// time it may take is one second; the memory it keeps is the notes in flight, whatever the length.
namespace {

constexpr int SAMPLE_RATE = 48000;
constexpr int BLOCK_FRAMES = 512;

void MakeOneSecondOfMusic(benchmark::State& state, Orvanta::EMusic music) {
  const auto song = engine::MusicSynth::Read(engine::Resources::Read(content::MusicLibrary::SongPath(music)), "bench");
  engine::MusicStream stream(song);
  std::vector<float> block(2 * BLOCK_FRAMES);
  for (auto _ : state) {
    for (int made = 0; made < SAMPLE_RATE; made += BLOCK_FRAMES) {
      std::fill(block.begin(), block.end(), 0.0f);
      stream.Render(block.data(), BLOCK_FRAMES, SAMPLE_RATE, 0.5f);
    }
    benchmark::DoNotOptimize(block.data());
  }
}

void HospitalLoop(benchmark::State& state) { MakeOneSecondOfMusic(state, Orvanta::EMusic::Hospital); }
void OperatingLoop(benchmark::State& state) { MakeOneSecondOfMusic(state, Orvanta::EMusic::Operating); }

BENCHMARK(HospitalLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(OperatingLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

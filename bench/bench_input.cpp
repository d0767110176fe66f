#include <benchmark/benchmark.h>

#include "engine/core/Input.h"

namespace {

using namespace engine;

constexpr int MOVES_PER_FRAME = 20;  // a fast finger on a high-rate touch screen

// A frame of input while the finger taps faster than frames can show: two taps and their moves
// arrive per frame, and the stale ones are dropped.
void FrameDuringATapStorm(benchmark::State& state) {
  Input input;
  float x = 0.0f;
  for (auto _ : state) {
    for (int tap = 0; tap < 2; ++tap) {
      input.PushTouchDown(0, Vec2(x, 100.0f));
      for (int i = 0; i < MOVES_PER_FRAME / 2; ++i) input.PushTouchMove(0, Vec2(x += 1.0f, 100.0f));
      input.PushTouchUp(0, Vec2(x, 100.0f));
    }
    input.BeginFrame();
    benchmark::DoNotOptimize(input.PointerPosition());
  }
  state.counters["waiting"] = static_cast<double>(input.QueuedEvents());
}
BENCHMARK(FrameDuringATapStorm)->Unit(benchmark::kMicrosecond);

// A drag: moves only, which never wait.
void FrameOfADrag(benchmark::State& state) {
  Input input;
  input.PushTouchDown(0, Vec2(0.0f));
  input.BeginFrame();
  float x = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < MOVES_PER_FRAME; ++i) input.PushTouchMove(0, Vec2(x += 1.0f, 100.0f));
    input.BeginFrame();
    benchmark::DoNotOptimize(input.PointerPosition());
  }
}
BENCHMARK(FrameOfADrag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

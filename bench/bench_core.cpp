#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

constexpr int OBJECTS = 1000;
constexpr int COMPONENTS_PER_OBJECT = 10;
constexpr int HANDLERS = 100;
constexpr int TWEENS = 10000;

// The least a live component can do: one transform write per frame.
class Drifter final : public Component {
 public:
  void Update() override { transform.SetLocalPosition(transform.LocalPosition() + Vec3(0.0f, 0.001f, 0.0f)); }
};

class Listener final : public Component {
 public:
  void OnValue(int value) { sum += value; }
  long sum = 0;
};

// Starts run in the first frame, so every measured frame is a steady one.
void WarmUp(World& world) { world.Step(); }

void EmptyWorldFrame(benchmark::State& state) {
  World world;
  WarmUp(world);
  for (auto _ : state) world.Step();
}
BENCHMARK(EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void FrameWithTenThousandComponents(benchmark::State& state) {
  World world;
  for (int i = 0; i < OBJECTS; ++i) {
    SceneObject& object = world.CreateObject("mover");
    for (int j = 0; j < COMPONENTS_PER_OBJECT; ++j) object.AddComponent<Drifter>();
  }
  WarmUp(world);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * OBJECTS * COMPONENTS_PER_OBJECT);
}
BENCHMARK(FrameWithTenThousandComponents)->Unit(benchmark::kMicrosecond);

// Member handlers on components, so each call also checks that its object is still alive.
void RaiseEventWithHundredHandlers(benchmark::State& state) {
  World world;
  Event<int> event;
  Listener* first = nullptr;
  for (int i = 0; i < HANDLERS; ++i) {
    Listener& listener = world.CreateObject("listener").AddComponent<Listener>();
    if (first == nullptr) first = &listener;
    event.Add(&listener, &Listener::OnValue);
  }
  for (auto _ : state) event.Raise(1);
  benchmark::DoNotOptimize(first->sum);
  state.SetItemsProcessed(state.iterations() * HANDLERS);
}
BENCHMARK(RaiseEventWithHundredHandlers)->Unit(benchmark::kMicrosecond);

// Every object moving back and forth for ever: a whole frame, of which the tweens are nearly all.
void FrameWithTenThousandTweens(benchmark::State& state) {
  World world;
  for (int i = 0; i < TWEENS; ++i) {
    Transform& t = world.CreateObject("box").transform;
    DoMove(t, Vec3(static_cast<float>(i % 100), 2.0f, 1.0f), 2.0f).SetLoops(-1, ELoopType::Yoyo);
  }
  WarmUp(world);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(FrameWithTenThousandTweens)->Unit(benchmark::kMicrosecond);

// Each write is its own commit, so this is the price of saving one setting.
void SettingsWrite(benchmark::State& state) {
  char pattern[] = "/tmp/orchard-bench-settings-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) {
    state.SkipWithError("cannot make a temp folder");
    return;
  }
  {
    SettingsStore store(folder);
    int value = 0;
    for (auto _ : state) store.SetInt("coins", ++value);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

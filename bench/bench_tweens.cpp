#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

constexpr int TWEENS = 1000;
constexpr float FRAME = 1.0f / 60.0f;

// 1,000 objects each moving back and forth for ever: one frame of the tween update.
void UpdateThousandMoveTweens(benchmark::State& state) {
  World world;
  for (int i = 0; i < TWEENS; ++i) {
    Transform& t = world.CreateObject("box").transform;
    DoMove(t, Vec3(static_cast<float>(i), 2.0f, 1.0f), 2.0f).SetLoops(-1, ELoopType::Yoyo).SetEase(EEase::InOutSine);
  }
  TweenManager& tweens = world.Service<TweenManager>();
  for (auto _ : state) tweens.Update(FRAME, FRAME);
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(UpdateThousandMoveTweens)->Unit(benchmark::kMicrosecond);

// The same count spread over position, rotation and scale of children under moving parents.
void UpdateThousandMixedTransformTweens(benchmark::State& state) {
  World world;
  for (int i = 0; i < TWEENS / 2; ++i) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent);
    DoMove(parent.transform, Vec3(0.0f, 1.0f, static_cast<float>(i)), 1.5f).SetLoops(-1, ELoopType::Yoyo);
    if (i % 2 == 0) DoLocalRotate(child.transform, Vec3(0.0f, 180.0f, 30.0f), 1.0f).SetLoops(-1, ELoopType::Yoyo);
    else DoScale(child.transform, 1.5f, 0.5f).SetLoops(-1, ELoopType::Yoyo).SetEase(EEase::OutBack);
  }
  TweenManager& tweens = world.Service<TweenManager>();
  for (auto _ : state) tweens.Update(FRAME, FRAME);
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(UpdateThousandMixedTransformTweens)->Unit(benchmark::kMicrosecond);

// Making 1,000 tweens and playing them out (each lasts one frame): the cost of short-lived juice.
void MakeAndFinishThousandTweens(benchmark::State& state) {
  World world;
  Transform& t = world.CreateObject("box").transform;
  TweenManager& tweens = world.Service<TweenManager>();
  for (auto _ : state) {
    for (int i = 0; i < TWEENS; ++i) DoScale(t, 1.1f, FRAME * 0.5f);
    tweens.Update(FRAME, FRAME);
  }
  state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(MakeAndFinishThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One sphere stamp on a paintable surface with its solid counter, against a full rescan of the
// texture after the same stamp (what a counter without bookkeeping would have to do), at the
// cleaning stage's dirt size (128 x 128) and at 512 x 512. Both must count the same.
#include <benchmark/benchmark.h>

#include "content/meshes/MeshFactory.h"
#include "engine/core/World.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct PaintFixture {
  World world;
  PaintableSurface* surface = nullptr;
  explicit PaintFixture(int size) {
    SceneObject& o = world.CreateObject("skin");
    o.SetActive(false);
    o.AddComponent<MeshRenderer>().mesh = std::make_shared<Mesh>(content::MeshFactory::Sphere(0.5f, 64, 32));
    surface = &o.AddComponent<PaintableSurface>();
    surface->textureWidth = surface->textureHeight = size;
    o.SetActive(true);
  }
};

void BM_StampWithCounter(benchmark::State& state) {
  PaintFixture f(static_cast<int>(state.range(0)));
  float x = -0.4f;
  for (auto _ : state) {
    f.surface->Stamp(Vec3(x, 0.2f, -0.45f), 0.06f, Color(0.0f), 0.5f, EPaintMode::Erase);
    benchmark::DoNotOptimize(f.surface->SolidCount(3));
    x = x > 0.4f ? -0.4f : x + 0.01f;
  }
  if (f.surface->SolidCount(3) != f.surface->RecountSolid()[3])
    state.SkipWithError("the counter drifted from a rescan");
}
BENCHMARK(BM_StampWithCounter)->Arg(128)->Arg(512);

void BM_StampThenFullRescan(benchmark::State& state) {
  PaintFixture f(static_cast<int>(state.range(0)));
  float x = -0.4f;
  for (auto _ : state) {
    f.surface->Stamp(Vec3(x, 0.2f, -0.45f), 0.06f, Color(0.0f), 0.5f, EPaintMode::Erase);
    benchmark::DoNotOptimize(f.surface->RecountSolid());
    x = x > 0.4f ? -0.4f : x + 0.01f;
  }
}
BENCHMARK(BM_StampThenFullRescan)->Arg(128)->Arg(512);

}  // namespace

BENCHMARK_MAIN();

/*
 * Times how long the game's icons take to go from JSON to textures, once for the whole set and
 * once for a single badge. Both benchmarks read and parse the file before their timed loop, so
 * only the sprite library's work is measured.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ui/SpriteLibrary.h"

namespace {

engine::JsonReader LoadIcons() {
  // Found from this source file's own path, one folder above bench, so the source tree must be
  // there at run time.
  const std::filesystem::path file =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/ui/icons.json";
  std::ifstream in(file);
  return engine::JsonReader(nlohmann::json::parse(in), "ui/icons.json");
}

// The whole icon set as start-up builds it, from parsed JSON to finished textures.
void BuildAllIcons(benchmark::State& state) {
  const engine::JsonReader icons = LoadIcons();
  size_t pixels = 0;
  for (auto _ : state) {
    // A new library each pass, so no pass finds icons already built.
    engine::SpriteLibrary library;
    library.LoadFolder(icons);
    pixels = 0;
    for (const std::string& name : library.Names()) {
      const auto sprite = library.Get(name);
      pixels += sprite->texture->pixels.size() / 4;
    }
    benchmark::DoNotOptimize(pixels);
  }
  state.counters["icons"] = static_cast<double>(icons.Members().size());
  state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BuildAllIcons)->Unit(benchmark::kMillisecond);

// One busy icon, to see what a single badge costs.
void BuildOneStageIcon(benchmark::State& state) {
  const engine::JsonReader icons = LoadIcons();
  engine::SpriteLibrary library;
  library.LoadFolder(icons);
  const engine::JsonReader birth = icons.Object("Stage/Birth");
  for (auto _ : state) benchmark::DoNotOptimize(library.Build("Stage/Birth", birth));
}
BENCHMARK(BuildOneStageIcon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

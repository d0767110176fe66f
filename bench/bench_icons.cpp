#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ui/SpriteLibrary.h"

namespace {

nlohmann::json LoadIcons() {
  const std::filesystem::path file =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/ui/icons.json";
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The whole icon set as start-up builds it, from parsed JSON to finished textures.
void BuildAllIcons(benchmark::State& state) {
  const nlohmann::json icons = LoadIcons();
  size_t pixels = 0;
  for (auto _ : state) {
    engine::SpriteLibrary library;
    library.LoadFolder(icons);
    pixels = 0;
    for (const std::string& name : library.Names()) {
      const auto sprite = library.Get(name);
      pixels += sprite->texture->pixels.size() / 4;
    }
    benchmark::DoNotOptimize(pixels);
  }
  state.counters["icons"] = static_cast<double>(icons.size());
  state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BuildAllIcons)->Unit(benchmark::kMillisecond);

// One busy icon, to see what a single badge costs.
void BuildOneStageIcon(benchmark::State& state) {
  const nlohmann::json icons = LoadIcons();
  engine::SpriteLibrary library;
  library.LoadFolder(icons);
  for (auto _ : state) benchmark::DoNotOptimize(library.Build("Stage/Birth", icons["Stage/Birth"]));
}
BENCHMARK(BuildOneStageIcon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

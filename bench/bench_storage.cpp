/*
 * Times writes to the settings store and the parsing of stored hospital data. The write benchmark
 * puts two integers per iteration into a store in a temporary folder; the other two parse strings
 * held in memory, one a short record and the other a huge run of brackets.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "engine/storage/StoredJson.h"
#include "game/hospital/UserUpgradeData.h"

namespace {

// A level and its waiting coins committed together, as a level's completion stores them.
void BM_StoreWriteBatchOfTwo(benchmark::State& state) {
  // A writable array, because mkdtemp replaces the X's in place and returns a pointer to it.
  char pattern[] = "/tmp/orchard-bench-store-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) {
    state.SkipWithError("cannot make a temp folder");
    return;
  }
  {
    // The inner scope destroys the store before its folder is removed.
    engine::SettingsStore store(folder);
    int level = 0;
    for (auto _ : state) {
      // Lives for one iteration, so its destructor is timed too.
      const engine::SettingsStore::Batch batch(store);
      store.SetInt("LastPlayedLevel", ++level);
      store.SetInt("PendingLevelReward", 1000);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreWriteBatchOfTwo)->Unit(benchmark::kMicrosecond);

void BM_ReadHospitalData(benchmark::State& state) {
  const std::string text = R"({"upgrade_1":2,"upgrade_2":0,"upgrade_3":1})";
  for (auto _ : state) benchmark::DoNotOptimize(Orvanta::Hospital::UserUpgradeData::Deserialize(text));
}
BENCHMARK(BM_ReadHospitalData);

// Stored text of 300,000 characters: nesting, and the same cut short (read member by member).
void BM_ReadHugeStoredText(benchmark::State& state) {
  const std::string nested = std::string(150000, '[') + std::string(150000, ']');
  // One whole member, then objects that never close: 19 + 300,000 characters.
  const std::string cut = R"({"upgrade_1":3,"x":)" + std::string(300000, '{');
  const std::string& text = state.range(0) == 0 ? nested : cut;
  for (auto _ : state) benchmark::DoNotOptimize(Orvanta::Hospital::UserUpgradeData::Deserialize(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadHugeStoredText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

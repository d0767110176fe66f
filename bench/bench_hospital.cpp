#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/hospital/HospitalBuilder.h"
#include "content/meshes/MeshFactory.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/level/LevelManager.h"

namespace {

using namespace engine;

std::string BinaryDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// The hospital with every upgrade piece bought (or none), in a headless portrait world.
struct Hospital {
  World world;

  explicit Hospital(const char* levels) {
    Resources::SetRoot(BinaryDir() + "/assets");
    SettingsStore::OpenOrKeepInMemory(std::filesystem::temp_directory_path().string() + "/bench_hospital");
    SettingsStore::Instance().SetString("hospital_data", levels);
    world.input.screenWidth = 540;
    world.input.screenHeight = 960;
    world.fixedDelta = 1.0f / 60.0f;
  }
  ~Hospital() {
    SettingsStore::Instance().DeleteAll();
    Orvanta::LevelManager::ClearStaticEvents();
  }
};

constexpr const char* EVERYTHING = R"({"upgrade_1":9,"upgrade_2":9,"upgrade_3":9})";

// Building the room, its 33 pieces with their models, entrances and close-ups, and the screen.
void BuildTheHospital(benchmark::State& state) {
  Hospital hospital(EVERYTHING);
  for (auto _ : state) {
    SceneObject& root = content::HospitalBuilder::Build(hospital.world);
    state.PauseTiming();
    hospital.world.DestroyImmediate(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BuildTheHospital)->Unit(benchmark::kMillisecond);

// The same, as start-up builds it: parts of the same shape work out their normals once.
void BuildTheHospitalSharingNormals(benchmark::State& state) {
  Hospital hospital(EVERYTHING);
  for (auto _ : state) {
    const content::MeshFactory::SharedNormals shared;
    SceneObject& root = content::HospitalBuilder::Build(hospital.world);
    state.PauseTiming();
    hospital.world.DestroyImmediate(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BuildTheHospitalSharingNormals)->Unit(benchmark::kMillisecond);

// One headless frame of the full hospital: clocks, the pendulum, the sweeping view and the buttons.
void FrameOfTheFullHospital(benchmark::State& state) {
  Hospital hospital(EVERYTHING);
  content::HospitalBuilder::Build(hospital.world);
  hospital.world.Run(120);  // the entrances and the shrink of replaced pieces are over
  for (auto _ : state) hospital.world.Step();
}
BENCHMARK(FrameOfTheFullHospital)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include <vector>

#include "content/game/PatientFactory.h"
#include "content/operations/OperationBinders.h"
#include "content/operations/StageSurface.h"
#include "content/patients/PatientDescriptor.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace {

// What start-up pays before the first frame to make the patients ready (assets beside the program).

std::vector<content::PatientDescriptor> Patients() {
  std::vector<content::PatientDescriptor> patients;
  for (const auto& [name, reader] : engine::Resources::ReadAll("Fruits"))
    patients.push_back(content::PatientDescriptor::FromJson(reader));
  return patients;
}

// A stage's start-up check lays its props on the patient's skin, made from the patient file.
void MakeEveryCheckSkin(benchmark::State& state) {
  const std::vector<content::PatientDescriptor> patients = Patients();
  for (auto _ : state)
    for (const content::PatientDescriptor& patient : patients)
      benchmark::DoNotOptimize(content::StageSurface::Of(patient));
}
BENCHMARK(MakeEveryCheckSkin)->Unit(benchmark::kMillisecond);

// The ray-cast tree over each patient's body, made by every check and by the patient builder.
void ProjectEveryBody(benchmark::State& state) {
  std::vector<engine::Mesh> bodies;
  for (const content::PatientDescriptor& patient : Patients())
    bodies.push_back(patient.body.shape.Build(content::StageSurface::BODY_DETAIL, patient.body.color));
  for (auto _ : state)
    for (const engine::Mesh& body : bodies) benchmark::DoNotOptimize(content::SurfaceProjector(body));
}
BENCHMARK(ProjectEveryBody)->Unit(benchmark::kMillisecond);

// Reading every patient file and checking each of its stages' data, as start-up does (the checks
// share their patient's skin and run on a few threads: compare real time with CPU time).
void ReadAndCheckEveryPatient(benchmark::State& state) {
  content::OperationBinders::RegisterAll();
  for (auto _ : state) benchmark::DoNotOptimize(content::PatientFactory::ReadPatients());
}
BENCHMARK(ReadAndCheckEveryPatient)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first level's patient, built from its template when the level loads.
void BuildFirstPatient(benchmark::State& state) {
  content::OperationBinders::RegisterAll();
  engine::World world;
  content::PatientFactory::RegisterPrefabs(world);
  for (auto _ : state) {
    engine::SceneObject& patient = world.Instantiate("Fruits/Banana");
    world.DestroyImmediate(patient);
  }
}
BENCHMARK(BuildFirstPatient)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

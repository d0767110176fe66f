// One frame of the cleaning stage while the finger drags the cotton across the orange's dirt (a
// sphere cast, the brush stamping the small dirt texture, the counter kept without a rescan), and
// one frame of the pimple stage while the finger slides the hand toward the pimple (two ray casts
// and a squeeze). Each frame is a whole world step of a small scene with the real patient.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "content/operations/AcnePopBinder.h"
#include "content/operations/CleanBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/Clean.h"
#include "game/operations/cutting/CotonController.h"
#include "game/operations/grasping/AcneHandController.h"
#include "game/operations/grasping/AcnePop.h"
#include "game/tools/ToolManager.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The orange on a table with a camera, the tool manager and one tool, its stage under way.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;
  Orvanta::Fruit* fruit = nullptr;
  content::PatientParts parts;

  explicit Table(const char* tool) {
    // The build copies assets/ beside the binaries.
    engine::Resources::SetRoot((std::filesystem::canonical("/proc/self/exe").parent_path() / "assets").string());
    world.fixedDelta = 1.0f / 60.0f;
    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 1.9f, -1.4f), Vec3(0.0f, 0.6f, 0.0f));
    stagetest::AddToolManager(world, *camera);
    engine::SceneObject& toolObject = world.CreateObject(tool);
    toolObject.SetActive(false);
    world.CreateObject("Model", &toolObject);
    toolObject.transform.SetPosition(Vec3(1.2f, 0.1f, -0.4f));
    if (std::string(tool) == "Coton") content::CleanBinder::AttachCotton(toolObject);
    else toolObject.AddComponent<AcneHandController>().acneLayer = 1 << Orvanta::Constants::FRUIT_LAYER;
    toolObject.SetActive(true);
    parts = content::PatientBuilder::Build(world, content::PatientBuilder::Load("Orange"));
    parts.root->SetActive(false);
    fruit = &parts.root->AddComponent<Orvanta::Fruit>();
  }
  void Start(Orvanta::EOperationType kind) {
    parts.root->SetActive(true);
    world.Step();
    fruit->Init({kind});
    Orvanta::LevelManager::OnLevelStartEvent.Raise();
    world.Run(70);
  }
  ~Table() {
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
    engine::Resources::SetRoot("");
  }
};

void BM_CleanFrameWhileWiping(benchmark::State& state) {
  Table table("Coton");
  Orvanta::Fruit::RegisterOperation<Orvanta::Clean>(Orvanta::EOperationType::Clean);
  Orvanta::Clean& clean = content::CleanBinder::Bind(table.parts);
  clean.acceptableThresholdPercent = 0.0f;  // the stage never ends during a run
  table.Start(Orvanta::EOperationType::Clean);
  const Vec3 centre = clean.lookAtPoint->Position();
  auto fingerAt = [&](float t) {
    const Vec3 p = centre + Vec3(0.18f * std::sin(t), 0.0f, 0.12f * std::cos(t * 1.3f)) - Vec3(0.0f, 0.0f, 0.3f);
    const Vec3 s = table.camera->WorldToScreenPoint(p);
    return Vec2(s.x, s.y);
  };
  table.world.input.PushMouseDown(fingerAt(0.0f));
  table.world.Step();
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.05f;
    table.world.input.PushMouseMove(fingerAt(t));
    table.world.Step();
    // Fresh dirt now and then, so that the brush keeps wiping.
    if (static_cast<int>(t * 20.0f) % 4000 == 0) clean.channelCounter->Build();
  }
  benchmark::DoNotOptimize(clean.SolidA());
}
BENCHMARK(BM_CleanFrameWhileWiping);

void BM_AcnePopFrameWhileSqueezing(benchmark::State& state) {
  Table table("AcneHand");
  Orvanta::Fruit::RegisterOperation<Orvanta::AcnePop>(Orvanta::EOperationType::AcnePop);
  Orvanta::AcnePop& acnePop = content::AcnePopBinder::Bind(table.parts);
  table.Start(Orvanta::EOperationType::AcnePop);
  const Vec2 size(table.camera->PixelWidth(), table.camera->PixelHeight());
  table.world.input.PushMouseDown(size * 0.5f);
  table.world.Step();
  float t = 0.0f;
  for (auto _ : state) {
    // Back and forth across the screen: the hand passes near the pimple but the stage never pops
    // it fully, since the squeeze starts again at each pass.
    t += 0.05f;
    table.world.input.PushMouseMove(size * Vec2(0.5f + 0.05f * std::sin(t), 0.5f));
    table.world.Step();
  }
  benchmark::DoNotOptimize(acnePop.HasPopped());
}
BENCHMARK(BM_AcnePopFrameWhileSqueezing);

}  // namespace

BENCHMARK_MAIN();

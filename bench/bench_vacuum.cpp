// One frame of the vacuum stage with the finger held and sweeping over the patient: the nozzle's
// ray at the skin, its steering and the trigger contacts with the worms, which wriggle. The worms
// lie out of the sweep's reach, so the stage never completes during a run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/WormBuilder.h"
#include "content/tools/VacuumTool.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/grasping/Vacuum.h"
#include "game/operations/grasping/VacuumController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using engine::Vec2;
using engine::Vec3;

const Vec3 CENTRE(0.0f, 0.8f, 0.0f);
constexpr float RADIUS = 0.45f;
constexpr int WORMS = 6;

// A ball patient of 32 x 16 quads with a mesh collider, six worms on its lower front and the
// vacuum in the hand.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;

  Table() {
    Orvanta::Fruit::RegisterOperation<Orvanta::Vacuum>(Orvanta::EOperationType::Vacuum);
    world.fixedDelta = 1.0f / 60.0f;
    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 1.6f, -2.0f), CENTRE);
    stagetest::AddToolManager(world, *camera);
    engine::SceneObject& tool = world.CreateObject("Vacuum");
    tool.SetActive(false);
    content::SceneParts::Child(content::SceneParts::Child(tool, "Model"), "VacuumParticle").SetActive(false);
    content::VacuumTool::Attach(tool);
    tool.SetActive(true);

    engine::SceneObject& root = world.CreateObject("Patient");
    root.SetActive(false);
    Orvanta::Fruit& fruit = root.AddComponent<Orvanta::Fruit>();
    engine::SceneObject& body = world.CreateObject("Body", &root);
    body.layer = Orvanta::Constants::FRUIT_LAYER;
    body.transform.SetPosition(CENTRE);
    const engine::Mesh ball = content::MeshFactory::Sphere(RADIUS, 32, 16);
    body.AddComponent<engine::MeshCollider>().SetTriangles(ball.positions, ball.indices);
    Orvanta::Vacuum& vacuum = root.AddComponent<Orvanta::Vacuum>();
    for (int i = 0; i < WORMS; ++i) {
      const float x = -0.3f + 0.12f * static_cast<float>(i), y = -0.3f;
      const Vec3 offset(x, y, -std::sqrt(RADIUS * RADIUS - x * x - y * y));
      vacuum.vacuumObjects.push_back(&content::WormBuilder::Build(root, ("Worm" + std::to_string(i)).c_str(),
                                                                  CENTRE + offset, offset, Vec3(1, 0, 0),
                                                                  engine::Color(0.5f, 0.9f, 0.3f, 1.0f)));
    }
    root.SetActive(true);
    world.Step();
    fruit.Init({Orvanta::EOperationType::Vacuum});
    Orvanta::LevelManager::OnLevelStartEvent.Raise();
    world.Run(90);
    world.input.PushMouseDown(ScreenOf(CENTRE + Vec3(0.0f, 0.2f, -0.35f)));
    world.Run(40);
  }

  Vec2 ScreenOf(Vec3 p) const {
    const Vec3 s = camera->WorldToScreenPoint(p);
    return Vec2(s.x, s.y);
  }
};

void VacuumSweepFrame(benchmark::State& state) {
  Table table;
  const Orvanta::OperationTools::VacuumController* tool = Orvanta::ToolManager::instance->vacuumController.Get();
  if (!tool || !tool->IsActive()) {
    state.SkipWithError("the vacuum is not in the hand");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    // Side to side over the upper half, clear of the worms.
    const float x = 0.25f * std::sin(static_cast<float>(step++) * 0.05f);
    table.world.input.PushMouseMove(table.ScreenOf(CENTRE + Vec3(x, 0.25f, -0.35f)));
    table.world.Step();
  }
  Orvanta::LevelManager::ClearStaticEvents();
}
BENCHMARK(VacuumSweepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

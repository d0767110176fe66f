// One frame of the injection stage with the finger held and steering the syringe over the patient:
// the finger's ray on the syringe's plane, the ray down at the skin and the trigger contacts. The
// points lie behind the patient, out of the sweep's reach, so the stage never completes during a run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/InjectionBinder.h"
#include "content/tools/SyringeTool.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/grasping/CarambolaInjection.h"
#include "game/operations/grasping/Injection.h"
#include "game/operations/grasping/SyringeController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using engine::Vec2;
using engine::Vec3;

const Vec3 CENTRE(0.0f, 0.8f, 0.0f);
constexpr float RADIUS = 0.45f;
constexpr int POINTS = 5;

// A ball patient of 32 x 16 quads with a mesh collider, five points on its back and the syringe in
// the hand.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;

  Table() {
    Orvanta::Fruit::RegisterOperation<Orvanta::Injection>(Orvanta::EOperationType::Injection);
    world.fixedDelta = 1.0f / 60.0f;
    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 1.8f, -2.0f), CENTRE);
    stagetest::AddToolManager(world, *camera);
    engine::SceneObject& tool = world.CreateObject("Syringe");
    tool.SetActive(false);
    content::SceneParts::Child(tool, "Model");
    content::SyringeTool::Attach(tool);
    tool.SetActive(true);

    engine::SceneObject& root = world.CreateObject("Patient");
    root.SetActive(false);
    Orvanta::Fruit& fruit = root.AddComponent<Orvanta::Fruit>();
    engine::SceneObject& body = world.CreateObject("Body", &root);
    body.layer = Orvanta::Constants::FRUIT_LAYER;
    body.transform.SetPosition(CENTRE);
    const engine::Mesh ball = content::MeshFactory::Sphere(RADIUS, 32, 16);
    body.AddComponent<engine::MeshCollider>().SetTriangles(ball.positions, ball.indices);
    Orvanta::Injection& injection = root.AddComponent<Orvanta::Injection>();
    for (int i = 0; i < POINTS; ++i) {
      engine::SceneObject& point = world.CreateObject("Point" + std::to_string(i), &root);
      point.transform.SetPosition(CENTRE + Vec3(-0.3f + 0.15f * static_cast<float>(i), 0.1f, 0.42f));
      point.tag = Orvanta::IInject::POINT_TAG;
      engine::SphereCollider& collider = point.AddComponent<engine::SphereCollider>();
      collider.isTrigger = true;
      collider.SetRadius(content::InjectionBinder::POINT_REACH);
      point.AddComponent<Orvanta::CarambolaInjection>();
      injection.injectionPoints.push_back(point.transform);
    }
    root.SetActive(true);
    world.Step();
    fruit.Init({Orvanta::EOperationType::Injection});
    Orvanta::LevelManager::OnLevelStartEvent.Raise();
    world.Run(90);
    world.input.PushMouseDown(ScreenOf(CENTRE + Vec3(0.0f, 0.3f, -0.3f)));
    world.Run(10);
  }

  Vec2 ScreenOf(Vec3 p) const {
    const Vec3 s = camera->WorldToScreenPoint(p);
    return Vec2(s.x, s.y);
  }
};

void InjectionSteerFrame(benchmark::State& state) {
  Table table;
  const Orvanta::OperationTools::SyringeController* tool = Orvanta::ToolManager::instance->syringeController.Get();
  if (!tool || tool->State() != Orvanta::OperationTools::SyringeController::ESyringeState::Move) {
    state.SkipWithError("the syringe is not being steered");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    // Side to side over the front half of the patient, clear of the points behind it.
    const float x = 0.3f * std::sin(static_cast<float>(step++) * 0.05f);
    table.world.input.PushMouseMove(table.ScreenOf(CENTRE + Vec3(x, 0.3f, -0.35f)));
    table.world.Step();
  }
  Orvanta::LevelManager::ClearStaticEvents();
}
BENCHMARK(InjectionSteerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "content/level/WasteTrayBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/HoldData.h"
#include "game/operations/grasping/TweezersController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"

namespace {

using namespace engine;
using Orvanta::OperationTools::TweezersController;

// The removal stage's frame while the finger steers the tweezers round over the patient, their ray
// looking for one of a few removable objects (kept out of reach, so the search runs every frame),
// with the tray beside the table: the cost the tweezers add to a headless frame.
void TweezersSteeringFrame(benchmark::State& state) {
  World world;
  world.fixedDelta = 1.0f / 300.0f;
  SceneObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.transform.SetPosition(Vec3(0.0f, 3.0f, -3.0f));
  cameraObject.transform.LookAt(Vec3(0.0f, 1.0f, -1.2f));
  Camera& camera = cameraObject.AddComponent<Camera>();
  SceneObject& tools = world.CreateObject("ToolManager");
  tools.SetActive(false);
  tools.AddComponent<Orvanta::ToolManager>().mainCamera = camera;
  tools.SetActive(true);
  SceneObject& object = world.CreateObject("Tweezers");
  TweezersController& tweezers = object.AddComponent<TweezersController>();
  content::WasteTrayBuilder::Build(world);
  auto removables = std::make_shared<TweezersController::TransformList>();
  for (int i = 0; i < 4; ++i) {
    SceneObject& removable = world.CreateObject("Removable");
    removable.layer = Orvanta::Constants::REMOVABLE_LAYER;
    removable.transform.SetPosition(Vec3(-3.0f + 0.2f * static_cast<float>(i), 0.2f, 3.0f));
    removable.AddComponent<SphereCollider>().SetRadius(0.05f);
    removable.AddComponent<Orvanta::HoldData>().tweezerAngle = 8.0f;
    removables->emplace_back(removable.transform);
  }
  tweezers.Init(TweezersController::EUseType::RemoveObject, false, removables);
  world.Run(200);
  world.input.PushMouseDown(Vec2(camera.WorldToScreenPoint(tweezers.transform.Position())));
  world.Step();
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.02f;
    const Vec3 around(0.25f * std::cos(angle), 1.3f, -1.3f + 0.15f * std::sin(angle));
    world.input.PushMouseMove(Vec2(camera.WorldToScreenPoint(around)));
    world.Step();
  }
  benchmark::DoNotOptimize(tweezers.transform.Position());
}
BENCHMARK(TweezersSteeringFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

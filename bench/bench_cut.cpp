// One frame of the scissors stage with the finger held: steering the open scissors round their
// point without reaching it (a ray against their plane and a step toward the finger), against a
// held finger that rests.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/Cut.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/tools/ToolManager.h"

namespace {

using engine::Vec2;
using engine::Vec3;

const Vec3 POINT(0.0f, 1.3f, -0.4f);
constexpr float CIRCLE = 0.5f;  // the finger circles the point this far off, beyond the snap distance
constexpr int STEPS_PER_TURN = 120;

// A camera in front of the table, the scissors on the tray and a patient with one point to cut;
// the stage started and the scissors open beside the point, the finger down on them.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;
  ScissorsController* scissors = nullptr;

  Table() {
    world.fixedDelta = 1.0f / 60.0f;
    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.tag = "MainCamera";
    eye.transform.SetPosition(Vec3(0.0f, 2.3f, -2.4f));
    eye.transform.LookAt(Vec3(0.0f, 1.2f, 0.0f));
    camera = &eye.AddComponent<engine::Camera>();
    engine::SceneObject& tools = world.CreateObject("ToolManager");
    tools.SetActive(false);
    tools.AddComponent<Orvanta::ToolManager>().mainCamera = camera;
    tools.SetActive(true);
    engine::SceneObject& tool = world.CreateObject("Scissors");
    tool.SetActive(false);
    tool.transform.SetPosition(Vec3(1.5f, 0.9f, 0.5f));
    scissors = &tool.AddComponent<ScissorsController>();
    scissors->left = world.CreateObject("Left", &tool).transform;
    scissors->right = world.CreateObject("Right", &tool).transform;
    tool.SetActive(true);

    Orvanta::Fruit::RegisterOperation<Orvanta::Cut>(Orvanta::EOperationType::Cut);
    engine::SceneObject& root = world.CreateObject("Patient");
    root.SetActive(false);
    Orvanta::Fruit& fruit = root.AddComponent<Orvanta::Fruit>();
    Orvanta::Cut& cut = root.AddComponent<Orvanta::Cut>();
    engine::SceneObject& point = world.CreateObject("CutPoint0", &root);
    point.transform.SetPosition(POINT);
    cut.cutPoints.push_back(point.transform);
    root.SetActive(true);
    world.Step();
    fruit.Init({Orvanta::EOperationType::Cut});
    Orvanta::LevelManager::OnLevelStartEvent.Raise();
    world.Run(100);  // flight and opening
    world.input.PushMouseDown(Screen(Around(0)));
    world.Step();
  }
  ~Table() {
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
  }

  static Vec3 Around(int step) {
    const float angle = 2.0f * engine::PI * static_cast<float>(step) / STEPS_PER_TURN;
    return POINT + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * CIRCLE;
  }
  Vec2 Screen(Vec3 p) const {
    const Vec3 level(p.x, scissors->transform.Position().y, p.z);
    return Vec2(camera->WorldToScreenPoint(level));
  }
};

void BM_SteerFrame(benchmark::State& state) {
  Table table;
  int step = 0;
  for (auto _ : state) {
    table.world.input.PushMouseMove(table.Screen(Table::Around(++step)));
    table.world.Step();
  }
  if (!table.scissors->IsReadyToCut()) state.SkipWithError("the scissors snapped during the run");
}
BENCHMARK(BM_SteerFrame);

void BM_HeldStillFrame(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.world.Step();
}
BENCHMARK(BM_HeldStillFrame);

}  // namespace

BENCHMARK_MAIN();

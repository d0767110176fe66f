// One frame of the shaving stage with the finger held: the shaver following the finger over the
// skin (a plane cast, a sphere cast down onto the patient, the limit box, trigger contacts with
// twenty hair groups nearby) against the finger resting. The shaver sweeps beside the hair, so
// the stage never ends during a run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/meshes/MeshFactory.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/Shave.h"
#include "game/operations/cutting/ShaverController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Orvanta::OperationTools::ShaverController;

// A pass carries the finger from x = -0.5 to 0.5, 0.01 units a frame, so a trip there and back
// takes 200 frames.
constexpr int STEPS_PER_PASS = 100;
constexpr float TRAY_HEIGHT = 0.5f;

// The scene with the finger already pressed. The pointers refer to components inside the world and
// last only as long as it does.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;
  Orvanta::Shave* shave = nullptr;

  Table() {
    world.fixedDelta = 1.0f / 60.0f;
    Orvanta::Fruit::RegisterOperation<Orvanta::Shave>(Orvanta::EOperationType::Shave);
    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<engine::Camera>();
    eye.transform.SetPosition(Vec3(0.0f, 4.0f, 0.0f));
    // The camera looks straight down, so up is given as +Z: the Y axis would be parallel to the
    // view.
    eye.transform.LookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    engine::SceneObject& managerObject = world.CreateObject("ToolManager");
    // This object is never activated, so the instance is set by hand.
    managerObject.SetActive(false);
    Orvanta::ToolManager::instance = managerObject.AddComponent<Orvanta::ToolManager>();
    Orvanta::ToolManager::instance->mainCamera = camera;
    engine::SceneObject& tool = world.CreateObject("Shaver");
    // Inactive until its body, trigger and controller are all attached, so that they come alive
    // together; the patient's root is treated the same way.
    tool.SetActive(false);
    tool.transform.SetPosition(Vec3(1.5f, TRAY_HEIGHT, 0.0f));
    auto& body = tool.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& head = tool.AddComponent<engine::SphereCollider>();
    head.isTrigger = true;
    head.SetRadius(0.08f);
    tool.AddComponent<ShaverController>();
    tool.SetActive(true);

    engine::SceneObject& root = world.CreateObject("Patient");
    root.SetActive(false);
    Orvanta::Fruit& fruit = root.AddComponent<Orvanta::Fruit>();
    shave = &root.AddComponent<Orvanta::Shave>();
    engine::SceneObject& bodyObject = world.CreateObject("Body", &root);
    bodyObject.layer = Orvanta::Constants::FRUIT_LAYER;
    auto mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Plane(2.0f, 2.0f, 60, 60));
    bodyObject.AddComponent<engine::MeshCollider>().SetTriangles(mesh->positions, mesh->indices);
    bodyObject.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMesh(mesh);
    auto tuft = std::make_shared<engine::Mesh>(content::MeshFactory::Box(Vec3(0.04f)));
    for (int i = 0; i < 20; ++i) {
      engine::SceneObject& hair = world.CreateObject("Hair" + std::to_string(i), &root);
      hair.tag = ShaverController::HAIR_TAG;
      // The hairs run from x = -0.6 to 0.54, spaced by the 0.06 width of their triggers, so
      // neighbours just touch. Their row lies 0.75 from the finger's line at z = -0.3, well over
      // the two radii together (0.08 + 0.03).
      hair.transform.SetPosition(Vec3(-0.6f + 0.06f * static_cast<float>(i), 0.02f, 0.45f));
      hair.AddComponent<engine::MeshRenderer>().mesh = tuft;
      auto& collider = hair.AddComponent<engine::SphereCollider>();
      collider.isTrigger = true;
      collider.SetRadius(0.03f);
      shave->hairGroups.push_back(hair);
    }
    auto& box = world.CreateObject("Limit", &root).AddComponent<engine::MeshRenderer>();
    box.mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Box(Vec3(1.4f, 0.1f, 1.4f)));
    box.SetEnabled(false);
    shave->shaveLimitMesh = box;
    root.SetActive(true);
    world.Step();
    fruit.Init({Orvanta::EOperationType::Shave});
    Orvanta::LevelManager::OnLevelStartEvent.Raise();
    world.Run(70);  // the shaver glides in
    // Pressed where the sweep begins and never released, so the finger is held in both benchmarks.
    world.input.PushMouseDown(Screen(Vec3(-0.5f, TRAY_HEIGHT, -0.3f)));
    world.Step();
  }
  // These statics would outlast the table and reach the next one, as the library may call a
  // benchmark function several times. The world still exists here, since members are destroyed
  // after this body.
  ~Table() {
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
    Orvanta::ToolManager::instance.Reset();
  }

  Vec2 Screen(Vec3 p) const { return Vec2(camera->WorldToScreenPoint(p)); }
};

void BM_ShaveFrame(benchmark::State& state) {
  Table table;
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % (2 * STEPS_PER_PASS);
    // A triangle wave, so the finger turns round without a jump: step 50 gives 0.5, and step 150
    // gives (200 - 150) / 100 = 0.5 on the way back.
    const float t = static_cast<float>(step < STEPS_PER_PASS ? step : 2 * STEPS_PER_PASS - step) / STEPS_PER_PASS;
    table.world.input.PushMouseMove(table.Screen(Vec3(-0.5f + t, TRAY_HEIGHT, -0.3f)));
    table.world.Step();
  }
  // Had the stage ended, the later frames would have timed something else, so the result is marked
  // as an error.
  if (!table.shave->IsStarted()) state.SkipWithError("the stage ended during the run");
}
BENCHMARK(BM_ShaveFrame);

// The baseline: no move is pushed after the press.
void BM_ShaveRestingFrame(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.world.Step();
}
BENCHMARK(BM_ShaveRestingFrame);

}  // namespace

BENCHMARK_MAIN();

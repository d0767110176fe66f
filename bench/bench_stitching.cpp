// One frame of the stitching stage with the finger held on a wound: stroking along it (a ray cast,
// the wound and its thread closing a little, the running thread rebuilt, with or without the
// needle following the finger) against resting (a ray cast and nothing else). The wound closes so
// slowly that it never shuts during a run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "content/operations/StitchingBinder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/cutting/StitchNeedle.h"
#include "game/operations/cutting/Stitching.h"
#include "game/vocabulary/Constants.h"

namespace {

using engine::Vec2;
using engine::Vec3;

const Vec3 START(-0.6f, 0.0f, 0.0f);
const Vec3 END(0.6f, 0.0f, 0.0f);
constexpr int STEPS_PER_PASS = 200;

// A flat patient of 60 x 60 quads seen from above, with one X wound and a thread of 24 stitches.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;
  Orvanta::Stitching* stitching = nullptr;

  explicit Table(bool withNeedle = false) {
    world.fixedDelta = 1.0f / 60.0f;
    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<engine::Camera>();
    eye.transform.SetPosition(Vec3(0.0f, 4.0f, 0.0f));
    eye.transform.LookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    world.CreateObject("StitchController").AddComponent<Orvanta::StitchController>();
    if (withNeedle) {
      engine::SceneObject& needle = world.CreateObject("Needle");
      needle.transform.SetPosition(Vec3(1.5f, 0.5f, 0.0f));
      engine::SceneObject& eyeOfNeedle = world.CreateObject("Eye", &needle);
      eyeOfNeedle.transform.SetLocalPosition(Vec3(0.0f, 0.1f, 0.0f));
      needle.AddComponent<Orvanta::StitchNeedle>().eye = eyeOfNeedle.transform;
    }

    engine::SceneObject& root = world.CreateObject("Patient");
    root.SetActive(false);
    Orvanta::Fruit& fruit = root.AddComponent<Orvanta::Fruit>();
    stitching = &root.AddComponent<Orvanta::Stitching>();
    engine::SceneObject& bodyObject = world.CreateObject("Body", &root);
    bodyObject.layer = Orvanta::Constants::FRUIT_LAYER;
    auto mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Plane(2.0f, 2.0f, 60, 60));
    content::MeshShaping::AddSlit(*mesh, "Wound", START, END, 0.08f, 0.05f);
    bodyObject.AddComponent<engine::MeshCollider>().SetTriangles(mesh->positions, mesh->indices);
    auto& body = bodyObject.AddComponent<engine::SkinnedMeshRenderer>();
    body.SetSharedMesh(mesh);
    fruit.fruitSkinnedMesh = body;

    Orvanta::Stitching::Stitch stitch;
    stitch.startPoint = world.CreateObject("Start", &root).transform;
    stitch.startPoint->SetPosition(START);
    stitch.endPoint = world.CreateObject("End", &root).transform;
    stitch.endPoint->SetPosition(END);
    stitch.axis = Orvanta::EDragAxis::X;
    stitch.speedFactor = 0.0001f;
    stitch.threadLine = world.CreateObject("Line", &root).AddComponent<engine::MeshRenderer>();
    for (int k = 0; k < 24; ++k) stitch.threadPath.push_back(glm::mix(END, START, static_cast<float>(k) / 23.0f));
    stitching->stitches.push_back(stitch);
    stitching->threadMeshBuilder = [](std::span<const Vec3> points) {
      return content::StitchingBinder::ThreadLine(points, engine::Color(0.2f, 0.2f, 0.4f, 1.0f));
    };
    root.SetActive(true);
    world.Step();
    stitching->Init(fruit);
    world.Run(130);  // the thread fades in
    world.input.PushMouseDown(Screen(END));
    world.Step();
  }
  ~Table() { Orvanta::LevelManager::ClearStaticEvents(); }

  Vec2 Screen(Vec3 p) const { return Vec2(camera->WorldToScreenPoint(p)); }
};

void BM_StrokeFrame(benchmark::State& state) {
  Table table(state.range(0) != 0);
  int step = 0;
  for (auto _ : state) {
    step = step % STEPS_PER_PASS + 1;
    if (step == 1) {  // back to the wound's end for the next pass
      state.PauseTiming();
      table.world.input.PushMouseUp(table.Screen(START));
      table.world.input.PushMouseDown(table.Screen(END));
      table.world.Run(2);
      state.ResumeTiming();
    }
    table.world.input.PushMouseMove(table.Screen(glm::mix(END, START, static_cast<float>(step) / STEPS_PER_PASS)));
    table.world.Step();
  }
  if (!table.stitching->IsStarted()) state.SkipWithError("the wound closed during the run");
}
// Argument 1: with the needle riding the finger and the running thread rebuilt to its eye each frame.
BENCHMARK(BM_StrokeFrame)->Arg(0)->Arg(1);

void BM_RestingFrame(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.world.Step();
}
BENCHMARK(BM_RestingFrame);

}  // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/operations/UltrasoundBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/Ultrasound.h"
#include "game/operations/cutting/UltrasoundController.h"
#include "game/operations/cutting/UltrasoundTimer.h"
#include "game/tools/ToolManager.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using namespace engine;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::Ultrasound;
using Orvanta::OperationTools::UltrasoundController;

std::string BinaryDir() {
#ifdef ORCHARD_BINARY_DIR
  return ORCHARD_BINARY_DIR;
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
#endif
}

constexpr float FRAME = 1.0f / 60.0f;
constexpr int ARRIVAL = 70;  // frames: the probe's one-second move in

// The watermelon on the table with the probe brought in and the finger held on it: the stage in
// play, optionally drawn offscreen at 540 x 960 on the software renderer.
struct ScanScene {
  std::unique_ptr<platform::SdlPlatform> device;
  World world;
  Camera* camera = nullptr;
  UltrasoundController* probe = nullptr;
  Ultrasound* ultrasound = nullptr;
  float angle = 0.0f;

  explicit ScanScene(bool offscreen) {
    Resources::SetRoot(BinaryDir() + "/assets");
    Fruit::RegisterOperation<Ultrasound>(EOperationType::Ultrasound);
    world.fixedDelta = FRAME;
    if (offscreen) {
      platform::PlatformOptions o;
      o.offscreen = true;
      o.windowWidth = 540;
      o.windowHeight = 960;
      device = std::make_unique<platform::SdlPlatform>(o);
      device->Attach(world);
      device->keepLastFrame = true;  // waits for the rasteriser to finish each frame
    } else {
      world.input.screenWidth = 540;
      world.input.screenHeight = 960;
    }
    SceneObject& eye = world.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform.SetPosition(Vec3(0.0f, 2.0f, -1.9f));
    eye.transform.LookAt(Vec3(0.0f, 0.4f, 0.0f));
    camera = &eye.AddComponent<Camera>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.AddComponent<Light>().castShadows = true;
    sun.transform.SetRotation(Euler(55, 30, 0));
    world.Service<RenderSettings>().shadowDistance = 8.0f;

    SceneObject& tools = world.CreateObject("ToolManager");
    tools.SetActive(false);
    tools.AddComponent<Orvanta::ToolManager>().mainCamera = camera;
    tools.SetActive(true);
    SceneObject& probeObject = world.CreateObject("Ultrasound");
    probeObject.SetActive(false);
    world.CreateObject("Model", &probeObject);
    probeObject.transform.SetPosition(Vec3(1.4f, 0.1f, -0.4f));
    content::UltrasoundBinder::AttachProbe(probeObject);
    probe = probeObject.GetComponent<UltrasoundController>();
    probeObject.SetActive(true);

    content::PatientParts parts = content::PatientBuilder::Build(world, content::PatientBuilder::Load("Watermelon"));
    parts.root->SetActive(false);
    Fruit& fruit = parts.root->AddComponent<Fruit>();
    ultrasound = &content::UltrasoundBinder::Bind(parts);
    parts.root->SetActive(true);
    world.Step();
    fruit.Init({EOperationType::Ultrasound});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(ARRIVAL);
    world.input.PushMouseDown(Finger());
    world.Step();
  }
  ~ScanScene() {
    if (device) device->Detach();
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
    Resources::SetRoot("");
  }

  // The finger sweeps a slow circle over the targets.
  Vec2 Finger() {
    angle += 0.05f;
    const Vec3 at = probe->transform.Position();
    const Vec3 p = Vec3(0.15f * std::cos(angle), at.y, 0.1f * std::sin(angle)) - probe->fingerOffset;
    return Vec2(camera->WorldToScreenPoint(p));
  }
  void Frame() {
    world.input.PushMouseMove(Finger());
    world.Step();
  }
};

// The stage's game cost per frame while the finger moves: the probe's chase, its two ray casts,
// the fills and the bar. A stage that completes is played again from a fresh scene.
void UltrasoundFrameHeadless(benchmark::State& state) {
  auto scene = std::make_unique<ScanScene>(false);
  for (auto _ : state) {
    if (!scene->ultrasound->IsInitialized()) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<ScanScene>(false);
      state.ResumeTiming();
    }
    scene->Frame();
  }
}
BENCHMARK(UltrasoundFrameHeadless)->Unit(benchmark::kMicrosecond);

// A whole drawn frame of the stage on llvmpipe, read back, with the probe's camera drawing the scan
// picture (1) or switched off (0): the difference is the extra camera's cost.
void UltrasoundFrameOffscreen(benchmark::State& state) {
  ScanScene scene(true);
  const bool picture = state.range(0) != 0;
  for (auto _ : state) {
    scene.probe->ultrasoundCamera->SetEnabled(picture);
    scene.Frame();
  }
  state.counters["cameras"] = picture ? 2 : 1;
}
BENCHMARK(UltrasoundFrameOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// One frame of three stages while the finger moves, each a whole world step of a small scene with
// the real patient: the banana's band-aid smoothed on by strokes (a ray at the skin, the drag read
// along the axis, the sticking motion's blend shapes), the watermelon's birth (the tweezers steered
// round the baby, their tip's ray looking for it; then the scissors steered round the cord) and the
// pepper's big worm pulled out by the tweezers. The finger keeps each stage under way: it strokes
// back and forth, circles out of reach, or the worm is put back before it is out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "content/level/WasteTrayBuilder.h"
#include "content/operations/BandAidBinder.h"
#include "content/operations/BigWormBinder.h"
#include "content/operations/BirthBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/WasteTray.h"
#include "game/operations/cutting/BandAid.h"
#include "game/operations/cutting/BandAidController.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/grasping/BigWorm.h"
#include "game/operations/grasping/Birth.h"
#include "game/operations/grasping/TweezersController.h"
#include "game/tools/ToolManager.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Orvanta::OperationTools::TweezersController;

constexpr int STROKE_FRAMES = 12;  // each way

// -1..1..-1 over 2 * STROKE_FRAMES frames.
float Triangle(int frame) {
  const int phase = frame % (2 * STROKE_FRAMES);
  const float t = static_cast<float>(phase < STROKE_FRAMES ? phase : 2 * STROKE_FRAMES - phase) / STROKE_FRAMES;
  return 2.0f * t - 1.0f;
}

// The operating table: a camera in front of and above the patient's place, the tool manager and
// the patient built from its file at that place, its components added once the tools are on the
// tray.
struct Table {
  engine::World world;
  engine::Camera* camera = nullptr;
  Orvanta::Fruit* fruit = nullptr;
  content::PatientParts parts;

  explicit Table(const char* patient) {
    // The build copies assets/ beside the binaries.
    engine::Resources::SetRoot((std::filesystem::canonical("/proc/self/exe").parent_path() / "assets").string());
    world.fixedDelta = 1.0f / 60.0f;
    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 2.6f, -3.2f),
                                       Orvanta::WasteTray::PATIENT_PLACE + Vec3(0.0f, 0.3f, 0.0f));
    stagetest::AddToolManager(world, *camera);
    parts = content::PatientBuilder::Build(world, content::PatientBuilder::Load(patient));
    parts.root->SetActive(false);
    parts.root->transform.SetPosition(Orvanta::WasteTray::PATIENT_PLACE);
    fruit = &parts.root->AddComponent<Orvanta::Fruit>();
  }
  ~Table() {
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
    engine::Resources::SetRoot("");
  }

  void Start(Orvanta::EOperationType kind, int frames) {
    parts.root->SetActive(true);
    world.Step();
    fruit->Init({kind});
    Orvanta::LevelManager::OnLevelStartEvent.Raise();
    world.Run(frames);
  }
  Vec2 Screen(Vec3 p) const { return Vec2(camera->WorldToScreenPoint(p)); }

  TweezersController& AddTweezers() {
    engine::SceneObject& grip = world.CreateObject("Tweezers");
    grip.SetActive(false);
    grip.transform.SetPosition(Vec3(1.5f, 0.9f, -0.5f));
    TweezersController& tweezers = grip.AddComponent<TweezersController>();
    tweezers.left = world.CreateObject("Left", &grip).transform;
    tweezers.right = world.CreateObject("Right", &grip).transform;
    tweezers.rayPoint = world.CreateObject("RayPoint", &grip).transform;
    grip.SetActive(true);
    return tweezers;
  }
  ScissorsController& AddScissors() {
    engine::SceneObject& blades = world.CreateObject("Scissors");
    blades.SetActive(false);
    blades.transform.SetPosition(Vec3(1.2f, 0.9f, -0.5f));
    ScissorsController& scissors = blades.AddComponent<ScissorsController>();
    scissors.left = world.CreateObject("Left", &blades).transform;
    scissors.right = world.CreateObject("Right", &blades).transform;
    blades.SetActive(true);
    return scissors;
  }
};

// ---- The band-aid stage ----

// The finger strokes over the plaster from its start end a third of the way on and back: the way
// on presses it (a third of a span is 0.83 of the 2.83 it takes), the way back is no stroke. It is
// lifted again before it sticks.
void BandAidSmoothingFrame(benchmark::State& state) {
  Table table("Banana");
  table.world.CreateObject("StitchController").AddComponent<Orvanta::StitchController>();
  Orvanta::Fruit::RegisterOperation<Orvanta::BandAid>(Orvanta::EOperationType::BandAid);
  Orvanta::BandAid& bandAid = content::BandAidBinder::Bind(table.parts);
  table.Start(Orvanta::EOperationType::BandAid, 90);  // the drop and the pause after it
  Orvanta::BandAidController* plaster = bandAid.bandAidController.Get();
  if (!bandAid.IsStarted() || !plaster) {
    state.SkipWithError("the band-aid stage did not start");
    return;
  }
  const Vec3 start = bandAid.startPoint->Position(), end = bandAid.endPoint->Position();
  auto fingerAt = [&](int frame) { return table.Screen(start + (end - start) * (0.35f + 0.17f * Triangle(frame))); };
  table.world.input.PushMouseDown(fingerAt(0));
  table.world.Step();
  int frame = 0;
  float pressed = 0.0f;
  for (auto _ : state) {
    table.world.input.PushMouseMove(fingerAt(++frame));
    table.world.Step();
    if (plaster->CurrentTime() < 0.5f * Orvanta::BandAidController::STUCK_TIME) continue;
    pressed += plaster->CurrentTime();
    plaster->Init();
  }
  if (plaster->IsStuck()) state.SkipWithError("the band-aid stuck during the run");
  if (pressed + plaster->CurrentTime() <= 0.0f) state.SkipWithError("no stroke pressed it");
}
BENCHMARK(BandAidSmoothingFrame)->Unit(benchmark::kMicrosecond);

// ---- The birth stage ----

// The watermelon with its baby, the tweezers and the scissors; the stage started and the tweezers
// at their ready spot.
struct BirthTable : Table {
  TweezersController& tweezers;
  ScissorsController& scissors;
  Orvanta::Birth* birth = nullptr;

  BirthTable() : Table("Watermelon"), tweezers(AddTweezers()), scissors(AddScissors()) {
    Orvanta::Fruit::RegisterOperation<Orvanta::Birth>(Orvanta::EOperationType::Birth);
    birth = &content::BirthBinder::Bind(parts);
    Start(Orvanta::EOperationType::Birth, 90);  // the tweezers' flight in
  }
  // The tweezers this far round the baby, level with them.
  Vec3 AroundBaby(float angle, float radius) const {
    const Vec3 baby = birth->babyTransform->Position();
    return Vec3(baby.x + radius * std::cos(angle), tweezers.transform.Position().y, baby.z + radius * std::sin(angle));
  }
  // The scissors this far round the cord, level with them.
  Vec3 AroundCord(float angle, float radius) const {
    const Vec3 cord = birth->cord->Position();
    return Vec3(cord.x + radius * std::cos(angle), scissors.transform.Position().y, cord.z + radius * std::sin(angle));
  }
};

// The tweezers steered round the baby half a unit off: their tip's ray never finds it.
void BirthSteeringFrame(benchmark::State& state) {
  BirthTable table;
  if (table.tweezers.GetUseType() != TweezersController::EUseType::Baby) {
    state.SkipWithError("the tweezers are not looking for the baby");
    return;
  }
  auto fingerAt = [&](float angle) {
    return table.Screen(table.AroundBaby(angle, 0.5f) - table.tweezers.fingerOffset);
  };
  table.world.input.PushMouseDown(fingerAt(0.0f));
  table.world.Run(30);
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.02f;
    table.world.input.PushMouseMove(fingerAt(angle));
    table.world.Step();
  }
  if (table.birth->IsBabyHeld()) state.SkipWithError("the tweezers took the baby during the run");
}
BENCHMARK(BirthSteeringFrame)->Unit(benchmark::kMicrosecond);

// The baby taken by the finger over it, drawn to the cutting spot; then the open scissors steered
// round its cord beyond their snap distance.
void BirthSnipSteeringFrame(benchmark::State& state) {
  BirthTable table;
  table.world.input.PushMouseDown(table.Screen(table.AroundBaby(0.0f, 0.0f) - table.tweezers.fingerOffset));
  for (int i = 0; i < 120 && !table.birth->IsBabyHeld(); ++i) table.world.Step();
  table.world.input.PushMouseUp(table.Screen(table.AroundBaby(0.0f, 0.0f) - table.tweezers.fingerOffset));
  for (int i = 0; i < 300 && !table.scissors.IsReadyToCut(); ++i) table.world.Step();
  if (!table.birth->IsBabyHeld() || !table.scissors.IsReadyToCut()) {
    state.SkipWithError("the scissors never came to the cord");
    return;
  }
  constexpr float CIRCLE = 2.5f * ScissorsController::SNAP_DISTANCE;
  table.world.input.PushMouseDown(table.Screen(table.AroundCord(0.0f, CIRCLE)));
  table.world.Step();
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.05f;
    table.world.input.PushMouseMove(table.Screen(table.AroundCord(angle, CIRCLE)));
    table.world.Step();
  }
  if (!table.scissors.IsReadyToCut() || !table.birth->cord->Owner().ActiveSelf())
    state.SkipWithError("the scissors cut the cord during the run");
}
BENCHMARK(BirthSnipSteeringFrame)->Unit(benchmark::kMicrosecond);

// ---- The big worm stage ----

// The pepper's worm held by the tweezers, the finger pulling it out a little and coming back; the
// worm is put back in before it is out.
void BigWormPullFrame(benchmark::State& state) {
  Table table("Pepper");
  TweezersController& tweezers = table.AddTweezers();
  content::WasteTrayBuilder::Build(table.world);
  Orvanta::Fruit::RegisterOperation<Orvanta::BigWorm>(Orvanta::EOperationType::BigWorm);
  Orvanta::BigWorm& stage = content::BigWormBinder::Bind(table.parts);
  table.Start(Orvanta::EOperationType::BigWorm, 90);
  engine::Transform& worm = *stage.bigWorm;
  const Vec3 grip(worm.Position().x, tweezers.transform.Position().y, worm.Position().z);
  table.world.input.PushMouseDown(table.Screen(grip - tweezers.fingerOffset));
  for (int i = 0; i < 120 && tweezers.GetUseType() != TweezersController::EUseType::BigWormPullOut; ++i)
    table.world.Step();
  if (tweezers.GetUseType() != TweezersController::EUseType::BigWormPullOut) {
    state.SkipWithError("the tweezers never closed on the worm");
    return;
  }
  // On the plane through the tweezers, which rise with the worm: only the finger's travel along z
  // pulls. The finger lifts and comes down again over the held worm, where the pull is measured from.
  const Vec3 wormStart = worm.Position();
  auto fingerAt = [&](int frame) {
    const Vec3 at(wormStart.x, tweezers.transform.Position().y, wormStart.z + 0.06f * Triangle(frame));
    return table.Screen(at);
  };
  table.world.input.PushMouseUp(fingerAt(0));
  table.world.Step();
  table.world.input.PushMouseDown(fingerAt(0));
  table.world.Step();
  int frame = 0;
  for (auto _ : state) {
    table.world.input.PushMouseMove(fingerAt(++frame));
    table.world.Step();
    if (glm::distance(worm.Position(), wormStart) > 0.5f * TweezersController::PULL_OUT_LENGTH)
      worm.SetPosition(wormStart);
  }
  if (stage.IsWormOut() || tweezers.GetUseType() != TweezersController::EUseType::BigWormPullOut)
    state.SkipWithError("the worm came out during the run");
}
BENCHMARK(BigWormPullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Times two animation costs: stepping a world of animated patients under a camera rig, and
 * building an animator controller from parsed JSON. The frame benchmark builds one controller in
 * code and gives it to every patient, whose child objects carry the names the clip's tracks look
 * for. Both do their setup before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/resources/JsonReader.h"

namespace {

using namespace engine;

// A looping three-track clip on two eyes and the body, like a patient's idle.
std::shared_ptr<AnimatorController> IdleController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Idle";
  clip->length = 2.0f;
  clip->wrapMode = EWrapMode::Loop;
  // Keys pair a time with a value. Every track ends at 2 s, the clip's length, on the value it
  // began with, so the loop closes without a jump.
  clip->tracks.push_back(
      {"Eyes/Left", EAnimatedProperty::LocalPosition, "", {{0, Vec4(0)}, {1, Vec4(0, 0.1f, 0, 0)}, {2, Vec4(0)}}});
  clip->tracks.push_back(
      {"Eyes/Right", EAnimatedProperty::LocalPosition, "", {{0, Vec4(0)}, {1, Vec4(0, 0.1f, 0, 0)}, {2, Vec4(0)}}});
  clip->tracks.push_back(
      {"", EAnimatedProperty::LocalRotation, "", {{0, Vec4(0)}, {1, Vec4(0, 0, 5, 0)}, {2, Vec4(0)}}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("Cut", EAnimatorParameterKind::Trigger);
  controller->AddState("Idle", clip);
  controller->AddState("Flinch", clip, 2.0f);
  // Nothing in this benchmark sets Cut, so the patients carry this transition without being
  // triggered into Flinch.
  controller->AddTransition("", "Flinch").conditions.push_back({"Cut", EConditionMode::Trigger, 0});
  controller->AddTransition("Flinch", "Idle").hasExitTime = true;
  return controller;
}

// Frame cost of N animated patients, one brain and three virtual cameras.
void AnimatedPatientsFrame(benchmark::State& state) {
  World world;
  const auto controller = IdleController();
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& patient = world.CreateObject("Patient" + std::to_string(i));
    // Eyes, Left and Right must match the track paths "Eyes/Left" and "Eyes/Right"; under other
    // names those two tracks would have no object to move.
    SceneObject& eyes = world.CreateObject("Eyes", &patient);
    world.CreateObject("Left", &eyes);
    world.CreateObject("Right", &eyes);
    patient.AddComponent<Animator>().SetController(controller);
  }
  SceneObject& camera = world.CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  camera.AddComponent<CameraBrain>();
  for (int i = 0; i < 3; ++i)
    world.CreateObject("Shot" + std::to_string(i)).AddComponent<VirtualCamera>().SetPriority(i);
  // One untimed step keeps first-frame work out of the measured frames.
  world.Step();
  for (auto _ : state) world.Step();
  // An item is one patient for one frame: 1,000 iterations with 50 patients count as 50,000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// With a single patient the fixed cost of the world and cameras weighs most; comparing 50 with 500
// shows what each further patient adds.
BENCHMARK(AnimatedPatientsFrame)->Arg(1)->Arg(50)->Arg(500);

// One clip read from content, as a level load does.
void ControllerFromJson(benchmark::State& state) {
  // The text is parsed once, outside the loop, so the timing covers building the controller and
  // not reading JSON text. A position key holds three numbers, a blend-shape key one.
  const engine::JsonReader json(nlohmann::json::parse(R"({
    "parameters": [{"name": "Cut", "type": "trigger"}, {"name": "Progress", "type": "float"}],
    "clips": [{"name": "Idle", "wrap": "loop", "tracks": [
      {"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 0.1, 0]], [2, [0, 0, 0]]]},
      {"path": "Face", "property": "blendShape", "name": "Smile", "keys": [[0, 0], [1, 100]]}]}],
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Open", "clip": "Idle", "timeParameter": "Progress"}],
    "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"parameter": "Cut"}]}]
  })"),
                                "patient.json");
  // The result is a temporary, so destroying it is part of each timed iteration.
  for (auto _ : state) benchmark::DoNotOptimize(AnimatorController::FromJson(json));
}
BENCHMARK(ControllerFromJson);

}  // namespace

BENCHMARK_MAIN();

/*
 * Runs the stage in which the player strokes a band-aid flat over a wound. Set-up readies the
 * band-aid and the scene's shared stitch controller, then waits for the tool before strokes count.
 * From then on the controller's touch events drive the patient's animations, and its drags are
 * turned into steps that press the band-aid on until its callback completes the stage.
 * HookController alone attaches and detaches these handlers, following both the stage's progress
 * and whether the component is enabled.
 */
#include "game/operations/cutting/BandAid.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/BandAidController.h"
#include "game/operations/cutting/StitchController.h"
#include "game/ui/SwipeTutorial.h"

namespace Orvanta {

Operation::SRules BandAid::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Relaxed, 0}}};
}

// The stage may already have been initialised when Start runs; its band-aid is then in use and
// must stay on.
void BandAid::Start() {
  if (!isInitialized)
    if (BandAidController* bandAid = bandAidController.Get()) bandAid->Disable();
}

// The signed distance from start to end along the stroke axis, or 0 without a usable axis or
// either point. From 0.2 to -0.3 it is -0.5, which makes StrokeDirection -1.
float BandAid::Span() const {
  const int component = StitchController::AxisComponent(axis);
  const engine::Transform* start = startPoint.Get();
  const engine::Transform* end = endPoint.Get();
  if (component < 0 || !start || !end) return 0.0f;
  return end->Position()[component] - start->Position()[component];
}

float BandAid::StrokeDirection() const {
  const float span = Span();
  return span > 0.0f ? 1.0f : span < 0.0f ? -1.0f : 0.0f;
}

bool BandAid::OnInitialised(Fruit& fruit) {
  if (engine::SkinnedMeshRenderer* body = fruit.fruitSkinnedMesh.Get(); body && woundBlendShapeIndex >= 0)
    body->SetBlendShapeWeight(woundBlendShapeIndex, 0.0f);
  stitchController = StitchController::instance;
  BandAidController* bandAid = bandAidController.Get();
  if (!bandAid || !stitchController) {
    engine::Log::Warning(std::string("BandAid: no ") + (bandAid ? "stitch controller in the scene" : "band-aid") +
                         " for " + fruit.gameObject.name);
    // False makes Init report the start and complete the stage at once, so the level goes on
    // without it.
    return false;
  }
  bandAid->Init();
  stitchController->Init(axis, StrokeDirection());
  // A distance despite its name: the length of drag that counts as one step.
  animTimePerMove = std::abs(Span()) / MOVES_PER_SPAN;
  AfterToolArrives(START_PAUSE, [this] { BeginStrokes(); });
  return true;
}

void BandAid::BeginStrokes() {
  isStarted = true;
  wantsStrokes = true;
  HookController(IsActiveAndEnabled());
  engine::Transform* start = startPoint.Get();
  engine::Transform* end = endPoint.Get();
  if (UI::SwipeTutorial* hint = swipeTutorial.Get(); hint && start && end) hint->Enable(true, *end, *start);
}

void BandAid::OnTouchBegin() { PlayProgressAnimations(); }

void BandAid::OnTouchEnded() { PlayStartAnimations(); }

void BandAid::OnDrag(engine::Vec3 dragDistance) {
  if (!isStarted) return;
  BandAidController* bandAid = bandAidController.Get();
  if (!bandAid) return;
  if (UI::SwipeTutorial* hint = swipeTutorial.Get()) hint->Disable();
  // Drag length is measured in steps, without its sign: with 0.1 per step, a drag of -0.05 along
  // the axis gives 0.5.
  const int component = StitchController::AxisComponent(axis);
  // An axis the span does not run along: each accepted step presses one unit on.
  const float step =
      component >= 0 && animTimePerMove > 0.0f ? std::abs(dragDistance[component]) / animTimePerMove : 1.0f;
  bandAid->Move(
      [self = engine::Ref<BandAid>(this)] {
        // The stage may be gone or already complete when the band-aid calls back, and must not
        // complete twice.
        if (BandAid* stage = self.Get(); stage && stage->isInitialized) stage->Complete();
      },
      step);
}

void BandAid::OnCompleted() {
  // Cleared first, so that enabling the component again later does not attach the handlers to a
  // finished stage.
  wantsStrokes = false;
  HookController(false);
  if (UI::SwipeTutorial* hint = swipeTutorial.Get()) hint->Disable();
  // Nothing reads its strokes any more: no stray haptics until the next stage wants it.
  if (StitchController* controller = stitchController.Get()) controller->Disable();
}

void BandAid::HookController(bool on) {
  StitchController* controller = stitchController.Get();
  // Handlers are wanted only while all three hold. Comparing the result with `hooked` makes
  // repeated calls harmless and keeps each handler attached once.
  const bool hook = on && wantsStrokes && controller;
  if (hook == hooked) return;
  if (!controller) {
    // With the controller gone there is nothing to detach from, so only the flag is put right.
    hooked = false;
    return;
  }
  if (hook) {
    controller->onDrag.Add(this, &BandAid::OnDrag);
    controller->onTouchBegin.Add(this, &BandAid::OnTouchBegin);
    controller->onTouchEnded.Add(this, &BandAid::OnTouchEnded);
  } else {
    controller->onDrag.Remove(this, &BandAid::OnDrag);
    controller->onTouchBegin.Remove(this, &BandAid::OnTouchBegin);
    controller->onTouchEnded.Remove(this, &BandAid::OnTouchEnded);
  }
  hooked = hook;
}

void BandAid::OnEnable() {
  Operation::OnEnable();
  // Asks for the handlers, but gets them only once BeginStrokes has run and the stage is not yet
  // complete.
  HookController(true);
}

void BandAid::OnDisable() {
  Operation::OnDisable();
  HookController(false);
}

}  // namespace Orvanta

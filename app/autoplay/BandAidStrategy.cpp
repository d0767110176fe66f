/*
 * Plays the band-aid stage one decision per call. The stillness timer and the status text are
 * refreshed first, then the call ends unless the finger's queue is empty, so a queued gesture
 * plays out before the next is chosen. A stroke takes two passes: one call presses at its start,
 * and a later one, once the view is still again, plans afresh and queues the drag and the lift.
 */
#include "app/autoplay/BandAidStrategy.h"

#include <cstdio>
#include <utility>

#include "app/autoplay/StrokePlanner.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "game/operations/cutting/BandAid.h"
#include "game/operations/cutting/BandAidController.h"
#include "game/operations/cutting/StitchController.h"

namespace app {

using Orvanta::BandAid;
using Orvanta::StitchController;

void BandAidStrategy::Begin() {
  cameraStill.Reset();
  strokes = 0;
}

void BandAidStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  BandAid* bandAid = dynamic_cast<BandAid*>(&operation);
  if (!bandAid) {
    context.Fail("the BandAid stage is played by something that is not a BandAid");
    return;
  }
  const StitchController* controller = bandAid->GetStitchController();
  const engine::Camera* camera = context.screen.MainCamera();
  if (!controller || !camera) {
    context.See(controller ? "no main camera" : "no stitch controller yet");
    return;
  }
  const Orvanta::BandAidController* plaster = bandAid->bandAidController.Get();
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  char seen[160];
  std::snprintf(seen, sizeof seen, "band-aid %.0f %% on, %s, %d strokes, finger %s",
                plaster ? plaster->MotionTime() * 100.0f : 0.0f, bandAid->IsStarted() ? "stroking" : "dropping",
                strokes, context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  if (!context.finger.IsIdle()) return;
  // A finger still pressed when the stage stops taking strokes is lifted, so the next stroke
  // begins with a fresh press.
  if (!bandAid->IsStarted() || !controller->IsActive()) {
    if (context.finger.IsDown()) context.finger.Release();
    return;
  }
  // The view dips while the finger is down: the stroke is planned once it has settled.
  if (viewStill < SETTLE_SECONDS) return;
  const engine::Transform* start = bandAid->startPoint.Get();
  const engine::Transform* end = bandAid->endPoint.Get();
  const int component = StitchController::AxisComponent(controller->GetAxis());
  if (!start || !end || component < 0) {
    context.Fail("the band-aid has no span to stroke along");
    return;
  }
  engine::Vec3 from = start->Position();
  engine::Vec3 to = end->Position();
  // The ends are put in the order the controller's sign asks for: from 0 to 2 along the axis with
  // direction -1 gives -2, so they swap.
  if ((to[component] - from[component]) * controller->GetDirection() < 0.0f) std::swap(from, to);
  // A span of 2 units gives a reach of 0.3, so the stroke covers 2.6 units.
  const engine::Vec3 reach = (to - from) * OVERREACH;
  const std::optional<Stroke> stroke = StrokePlanner::Plan(context.screen, from - reach, to + reach);
  if (!stroke) {
    context.Fail("the band-aid is not on the screen");
    return;
  }
  if (!context.finger.IsDown()) {
    context.finger.Press(stroke->from);
    ++strokes;
    return;
  }
  // The press used an earlier view's plan, so the finger first goes to the start as it is seen
  // now.
  context.finger.MoveTo(stroke->from);
  context.finger.MoveTo(stroke->to);
  context.finger.Wait(0.1f);
  context.finger.Release();
  context.finger.Wait(0.2f);
}

}  // namespace app

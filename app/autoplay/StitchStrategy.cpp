/*
 * Closes the wounds of a Stitching by stroking along the line between their end points, over and
 * over until the operation moves to another wound. Each stroke takes two passes of Play: one
 * presses at its start, and a later one plans it again from the view as it is then and hands over
 * the steps and the lift. Both passes go through the same checks and the same planning, and
 * whether the finger is down decides which half runs. The wound pressed on is remembered so that a
 * change of wound stops the stroke.
 */
#include "app/autoplay/StitchStrategy.h"

#include <cstdio>

#include "app/autoplay/StrokePlanner.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/cutting/Stitching.h"

namespace app {

using Orvanta::StitchController;
using Orvanta::Stitching;

void StitchStrategy::Begin() {
  cameraStill.Reset();
  stroking = false;
  strokeWound = -1;
  strokes = 0;
}

void StitchStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Stitching* stitching = dynamic_cast<Stitching*>(&operation);
  if (!stitching) {
    context.Fail("the Stitch stage is played by something that is not a Stitching");
    return;
  }
  const StitchController* controller = stitching->GetStitchController();
  // The operation's own controller comes first; the shared instance is used when it has none.
  if (!controller) controller = StitchController::instance.Get();
  const engine::Camera* camera = context.screen.MainCamera();
  if (!controller || !camera) {
    context.See(controller ? "no main camera" : "no stitch controller in the scene");
    return;
  }
  const Stitching::Stitch& wound = stitching->CurrentStitch();
  const int woundIndex = stitching->CurrentStitchIndex();
  const Orvanta::Fruit* fruit = stitching->GetOwner();
  const engine::SkinnedMeshRenderer* body = fruit ? fruit->fruitSkinnedMesh.Get() : nullptr;
  // Used only in the report line. What ends a stroke is the change of wound index, not this
  // weight.
  const float weight = body ? body->GetBlendShapeWeight(wound.blendShapeIndex) : Stitching::OPEN_WEIGHT;
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);

  char seen[200];
  std::snprintf(seen, sizeof seen, "wound %d of %zu open %.0f, thread %s, controller %s, %d strokes, finger %s",
                woundIndex + 1, stitching->stitches.size(), weight, stitching->IsStarted() ? "shown" : "fading in",
                controller->IsActive() ? "reading" : "off", strokes, context.finger.IsDown() ? "down" : "up");
  context.See(seen);

  // Tested before the idle check so that it can interrupt the steps already handed to the finger.
  if (stroking && context.finger.IsDown() && (woundIndex != strokeWound || !stitching->IsStarted())) {
    context.finger.Abort();
    return;
  }
  if (!context.finger.IsIdle()) return;
  if (!context.finger.IsDown()) stroking = false;
  // After the press this makes the second pass wait as well, since a moving view restarts the
  // watch.
  if (!stitching->IsStarted() || !controller->IsActive() || viewStill < SETTLE_SECONDS) return;

  const int component = StitchController::AxisComponent(controller->GetAxis());
  const engine::Transform* start = wound.startPoint.Get();
  const engine::Transform* end = wound.endPoint.Get();
  // A direction of zero would make the product in the swap test below zero for each wound, leaving
  // the way of the stroke to chance.
  if (component < 0 || controller->GetDirection() == 0.0f) {
    context.Fail("wound " + std::to_string(woundIndex + 1) + ": the stitch controller reads no direction");
    return;
  }
  if (!start || !end) {
    context.Fail("wound " + std::to_string(woundIndex + 1) + " has no start or end point");
    return;
  }
  // From the end that lies behind along the accepted direction to the one ahead of it.
  engine::Vec3 from = start->Position();
  engine::Vec3 to = end->Position();
  // With the start at 0.4, the end at 0.1 and a direction of +1, the product is -0.3, so the ends
  // are swapped and the stroke runs from 0.1 up to 0.4. The order in which the wound names its
  // points therefore does not matter.
  if ((to[component] - from[component]) * controller->GetDirection() < 0.0f) std::swap(from, to);
  // Ends 0.3 apart are each pushed out by 0.045, giving a stroke 0.39 long. The vector is taken
  // after the swap, so it points along the stroke.
  const engine::Vec3 reach = (to - from) * OVERREACH;
  const std::optional<Stroke> stroke = StrokePlanner::Plan(context.screen, from - reach, to + reach);
  if (!stroke) {
    context.Fail("wound " + std::to_string(woundIndex + 1) + " is not on the screen");
    return;
  }
  if (!context.finger.IsDown()) {
    // The view dips while the finger is down: the stroke is planned once it has settled, from what
    // the screen shows then.
    context.finger.Press(stroke->from);
    stroking = true;
    strokeWound = woundIndex;
    ++strokes;
    return;
  }
  // The view may have shifted since the press, so the finger first goes to where the start shows
  // now.
  context.finger.MoveTo(stroke->from);
  // Stitch by stitch, as a player sews: a short move over the next stitch, then a breath.
  const int steps = static_cast<int>(Stitching::StitchPlaces(wound).size()) + 1;
  // Four stitch places give five steps, at 0.2, 0.4 and so on up to 1, so the last move lands on
  // the stroke's end. The extra one also keeps the divisor above zero for a wound without places.
  for (int i = 1; i <= steps; ++i) {
    context.finger.MoveTo(glm::mix(stroke->from, stroke->to, static_cast<float>(i) / static_cast<float>(steps)));
    context.finger.Wait(STITCH_PAUSE);
  }
  // Lifts after the last pause; if the same wound is still current, a later pass presses anew.
  context.finger.Release();
  context.finger.Wait(0.2f);
}

}  // namespace app

/*
 * Drives the finger through a snip: press on the scissors, slide toward the cut point, lift once
 * they catch it. Snip picks its step each frame from whether the scissors are ready, whether the
 * finger is down and idle, and how many slides this press has made.
 */
#include "app/autoplay/ScissorsPilot.h"

#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "game/operations/cutting/ScissorsController.h"

namespace app {

void ScissorsPilot::Reset() {
  scissorsStill.Reset();
  cameraStill.Reset();
  slides = 0;
  presses = 0;
}

void ScissorsPilot::Snip(BotContext& context, const ::ScissorsController& scissors, const std::string& what) {
  const engine::Camera* camera = context.screen.MainCamera();
  if (!camera) return;
  const engine::Vec3 at = scissors.transform.Position();
  // Both watches are fed before the returns below, so they also follow frames where the finger is
  // busy.
  const float toolStill = scissorsStill.Update(at, context.now);
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  // The scissors caught the point (or are flying to the next one): the finger has done its part.
  if (!scissors.IsReadyToCut()) {
    // Comes before the idle check, so that a slide still under way can be cut short.
    if (context.finger.IsDown()) context.finger.Abort();
    slides = 0;
    return;
  }
  if (!context.finger.IsIdle()) return;
  const engine::Vec3 target = scissors.CutTargetPosition();
  const std::optional<engine::Vec2> aim = context.screen.ToScreen(engine::Vec3(target.x, at.y, target.z));
  if (!context.finger.IsDown()) {
    if (toolStill < SETTLE_SECONDS || viewStill < SETTLE_SECONDS) return;
    std::optional<engine::Vec2> grip = context.screen.ToScreen(at);
    if (!grip || !context.screen.IsOnScreen(*grip)) grip = aim;
    if (!grip || !context.screen.IsOnScreen(*grip)) {
      context.Fail("neither the scissors nor " + what + " are on the screen");
      return;
    }
    context.finger.Press(*grip);
    context.finger.Wait(DIP_WAIT);
    ++presses;
    slides = 0;
    return;
  }
  // After 4 slides without a catch the finger lifts; the next press starts the count again.
  if (slides >= SLIDES_PER_PRESS) {
    context.finger.Release();
    context.finger.Wait(0.2f);
    return;
  }
  if (!aim || !context.screen.IsOnScreen(*aim)) {
    context.Fail(what + " is not on the screen");
    return;
  }
  context.finger.MoveTo(*aim);
  // Gives the scissors time to follow before the aim is taken again.
  context.finger.Wait(0.25f);
  ++slides;
}

}  // namespace app

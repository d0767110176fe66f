#include "app/autoplay/CutStrategy.h"

#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/operations/cutting/Cut.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/tools/ToolManager.h"

namespace app {

using Orvanta::Cut;

void CutStrategy::Begin() {
  scissorsStill.Reset();
  cameraStill.Reset();
  slides = 0;
  presses = 0;
}

void CutStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Cut* cut = dynamic_cast<Cut*>(&operation);
  if (!cut) {
    context.Fail("the Cut stage is played by something that is not a Cut");
    return;
  }
  const ScissorsController* scissors = cut->Scissors();
  const engine::Camera* camera = context.screen.MainCamera();
  if (!scissors || !camera) {
    context.See(scissors ? "no main camera" : "no scissors on the tray");
    return;
  }
  const engine::Vec3 at = scissors->transform.Position();
  const float toolStill = scissorsStill.Update(at, context.now);
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  char seen[200];
  std::snprintf(seen, sizeof seen, "point %d of %zu, scissors %s, %d presses, %d slides, finger %s",
                cut->CutIndex() + 1, cut->cutPoints.size(), scissors->IsReadyToCut() ? "open and steered" : "busy",
                presses, slides, context.finger.IsDown() ? "down" : "up");
  context.See(seen);

  // The scissors caught the point (or are flying to the next one): the finger has done its part.
  if (!scissors->IsReadyToCut()) {
    if (context.finger.IsDown()) context.finger.Abort();
    slides = 0;
    return;
  }
  if (!context.finger.IsIdle()) return;
  if (!context.finger.IsDown()) {
    if (toolStill < SETTLE_SECONDS || viewStill < SETTLE_SECONDS) return;
    const std::optional<engine::Vec2> grip = context.screen.ToScreen(at);
    if (!grip || !context.screen.IsOnScreen(*grip)) {
      context.Fail("the scissors are not on the screen");
      return;
    }
    context.finger.Press(*grip);
    context.finger.Wait(DIP_WAIT);
    ++presses;
    slides = 0;
    return;
  }
  if (slides >= SLIDES_PER_PRESS) {
    context.finger.Release();
    context.finger.Wait(0.2f);
    return;
  }
  // Where the point shows on the plane the scissors move in, level with them.
  const engine::Vec3 target = scissors->CutTargetPosition();
  const std::optional<engine::Vec2> aim = context.screen.ToScreen(engine::Vec3(target.x, at.y, target.z));
  if (!aim || !context.screen.IsOnScreen(*aim)) {
    context.Fail("point " + std::to_string(cut->CutIndex() + 1) + " is not on the screen");
    return;
  }
  context.finger.MoveTo(*aim);
  context.finger.Wait(0.25f);
  ++slides;
}

}  // namespace app

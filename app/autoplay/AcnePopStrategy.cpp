/*
 * Steers the bot's finger through the pimple stage, one decision per frame. Each call looks up the
 * hand, the pimple and the camera afresh, then either waits, presses, plans one short slide or
 * lifts the finger. Begin() has to come before the first Play() of a stage; the stillness watches
 * and the press count carry over between calls.
 */
#include "app/autoplay/AcnePopStrategy.h"

#include <algorithm>
#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "game/operations/grasping/AcneHandController.h"
#include "game/operations/grasping/AcnePop.h"
#include "game/tools/ToolManager.h"

namespace app {

using Orvanta::AcnePop;

// Autoplay reuses one strategy object for later stages of the same kind, so what the last one left
// is cleared here.
void AcnePopStrategy::Begin() {
  handStill.Reset();
  cameraStill.Reset();
  presses = 0;
}

void AcnePopStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  AcnePop* acnePop = dynamic_cast<AcnePop*>(&operation);
  if (!acnePop) {
    context.Fail("the AcnePop stage is played by something that is not an AcnePop");
    return;
  }
  const Orvanta::ToolManager* tools = Orvanta::ToolManager::instance.Get();
  const AcneHandController* hand = tools ? tools->acneHandController.Get() : nullptr;
  const engine::Transform* pimple = acnePop->acneT.Get();
  const engine::Camera* camera = context.screen.MainCamera();
  // A missing piece is only noted, not failed: it may still turn up, and Autoplay's idle limit
  // ends a wait that lasts too long.
  if (!hand || !pimple || !camera) {
    context.See(!hand ? "no acne hand on the tray" : !pimple ? "no pimple on the patient" : "no main camera");
    return;
  }
  const float distance = hand->DistanceToAcne();
  // Both watches are fed before the early returns below, so they also follow movement while the
  // finger is busy.
  const float toolStill = handStill.Update(hand->transform.Position(), context.now);
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  char seen[200];
  std::snprintf(seen, sizeof seen, "hand %s %.3f from the pimple, pimple scale %.2f%s, %d presses, finger %s",
                hand->IsActive() ? "active" : "away", distance, pimple->LocalScale().x,
                acnePop->HasPopped() ? " popped" : "", presses, context.finger.IsDown() ? "down" : "up");
  context.See(seen);

  if (acnePop->HasPopped()) {
    if (context.finger.IsDown() && context.finger.IsIdle()) context.finger.Release();
    return;
  }
  if (!context.finger.IsIdle()) return;
  // Stillness is asked for only before a press; once the finger is down the hand moves with it.
  if (!hand->IsActive() || (!context.finger.IsDown() && (toolStill < SETTLE_SECONDS || viewStill < SETTLE_SECONDS)))
    return;

  const engine::Vec2 size = context.screen.ScreenSize();
  if (!context.finger.IsDown()) {
    // A player puts the finger on the hand; the middle of the screen serves when it is not free.
    std::optional<engine::Vec2> at = context.screen.ToScreen(hand->transform.Position());
    if (!at || !context.screen.IsOnScreen(*at, size.x * EDGE_MARGIN) || context.screen.IsOverButton(*at))
      at = size * 0.5f;
    context.finger.Press(*at);
    ++presses;
    return;
  }
  const engine::Vec3 gap = pimple->Position() - hand->transform.Position();
  engine::Vec2 travel(gap.x, gap.z);
  // A gap of (0.6, 0.8) has length 1 and is cut to (0.15, 0.2). A zero gap skips the normalize,
  // which would divide by zero.
  if (glm::length(travel) > MAX_STEP) travel = glm::normalize(travel) * MAX_STEP;
  // The floor keeps the division below finite where the curve reaches zero.
  const float worldPerViewport = std::max(hand->speedCurve.Evaluate(distance), 1e-3f);
  // Travel over speed is a share of the screen, and the size turns it into pixels: (0.15, 0.2) at
  // speed 0.5 is (0.3, 0.4), or 162 by 384 pixels on a 540x960 screen.
  const engine::Vec2 target = context.finger.Position() + travel / worldPerViewport * size;
  if (!context.screen.IsOnScreen(target, std::min(size.x, size.y) * EDGE_MARGIN)) {
    context.finger.Release();
    context.finger.Wait(0.2f);
    return;
  }
  context.finger.MoveTo(target);
  context.finger.Wait(0.05f);
}

}  // namespace app

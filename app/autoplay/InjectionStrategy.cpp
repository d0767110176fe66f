/*
 * Steers the syringe from point to point, taking one decision at a time. While the finger is down,
 * Play holds, steers or lifts it according to the syringe's state; while it is up, Play resumes an
 * injection under way or presses for the nearest point left. NearestLeft picks the point and
 * FingerFor turns it into a screen position. target and steerSince carry that choice from the
 * press to the steering frames after it.
 */
#include "app/autoplay/InjectionStrategy.h"

#include <cstdio>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "game/operations/grasping/IInject.h"
#include "game/operations/grasping/Injection.h"
#include "game/operations/grasping/SyringeController.h"
#include "game/tools/ToolManager.h"

namespace app {

using Orvanta::Injection;
using Orvanta::OperationTools::SyringeController;
using ESyringeState = SyringeController::ESyringeState;

namespace {

// A point without an IInject component counts as left, since nothing there can report it finished.
bool IsLeft(const engine::Transform& point) {
  const Orvanta::IInject* effect = point.Owner().GetComponent<Orvanta::IInject>();
  return !effect || !effect->IsFinished();
}

// Where the finger goes so that the syringe, on its plane and ahead of the finger, comes over `point`.
std::optional<engine::Vec2> FingerFor(const BotContext& context, const SyringeController& tool,
                                      const engine::Transform& point) {
  // With a point at x 5 and an offset of 1, the finger aims at x 4. The height is the syringe's
  // own, not the point's, so the aim shifts as the syringe sinks or rises.
  const engine::Vec3 p = point.Position() - tool.fingerOffset;
  return context.screen.ToScreen(engine::Vec3(p.x, tool.transform.Position().y, p.z));
}

engine::Transform* NearestLeft(const Injection& injection, const SyringeController& tool) {
  engine::Transform* best = nullptr;
  float bestDistance = 1e9f;
  for (const engine::Ref<engine::Transform>& ref : injection.injectionPoints) {
    engine::Transform* point = ref.Get();
    if (!point || !IsLeft(*point)) continue;
    const float d = glm::distance(point->Position(), tool.transform.Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = point;
    }
  }
  return best;
}

const char* StateName(ESyringeState state) {
  switch (state) {
    case ESyringeState::Move: return "steered";
    case ESyringeState::Injection: return "injecting";
    case ESyringeState::None: break;
  }
  return "away";
}

}  // namespace

void InjectionStrategy::Begin() {
  cameraStill.Reset();
  target.Reset();
  presses = 0;
}

void InjectionStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Injection* injection = dynamic_cast<Injection*>(&operation);
  if (!injection) {
    context.Fail("the Injection stage is played by something that is not an Injection");
    return;
  }
  const Orvanta::ToolManager* tools = Orvanta::ToolManager::instance.Get();
  const SyringeController* tool = tools ? tools->syringeController.Get() : nullptr;
  const engine::Camera* camera = context.screen.MainCamera();
  if (!tool || !camera) {
    context.See(tool ? "no main camera" : "no syringe on the tray");
    return;
  }
  // Updated before the finger checks, so that the view is also watched on frames where the finger
  // is busy.
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  char seen[160];
  std::snprintf(seen, sizeof seen, "%d of %zu points injected, syringe %s, plunger %.0f, %d presses, finger %s",
                injection->PointCount(), injection->injectionPoints.size(), StateName(tool->State()),
                tool->CurrentBlendWeight(), presses, context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  // Nothing new is queued until the last move or wait has run out.
  if (!context.finger.IsIdle()) return;

  if (context.finger.IsDown()) {
    const ESyringeState state = tool->State();
    if (state == ESyringeState::Injection) {
      context.finger.Wait(0.1f);  // the plunger goes in while the finger stays
      return;
    }
    engine::Transform* point = target.Get();
    const bool lost = context.now - steerSince > STEER_GIVE_UP;
    // Lifts when the syringe is no longer steered, when the target is gone or finished, or after
    // more than 4 s of steering. The next press then chooses a point afresh.
    if (state != ESyringeState::Move || !point || !IsLeft(*point) || lost) {
      context.finger.Release();
      context.finger.Wait(0.2f);
      return;
    }
    const std::optional<engine::Vec2> aim = FingerFor(context, *tool, *point);
    // Up to 2 pixels off counts as on target: the finger rests for 0.05 s and the aim is then
    // worked out again.
    if (aim && glm::distance(*aim, context.finger.Position()) > AIM_PIXELS) context.finger.MoveTo(*aim);
    else context.finger.Wait(0.05f);
    return;
  }

  if (!injection->IsStarted() || !tool->IsActive()) return;
  if (tool->State() == ESyringeState::Injection) {
    // The finger came off while the syringe swung onto a point or pushed its plunger: the syringe
    // stays there, and a new press anywhere carries the plunger on. Press where the syringe shows.
    std::optional<engine::Vec2> at = context.screen.ToScreen(tool->transform.Position());
    // The middle of the screen stands in when the syringe has no screen position or lies over a
    // button, which could take the press for itself.
    if (!at || context.screen.IsOverButton(*at)) at = context.screen.ScreenSize() * 0.5f;
    ++presses;
    context.finger.Press(*at);
    context.finger.Wait(0.1f);
    return;
  }
  // The aim is projected through the camera, so a press made while the view still moves would miss
  // the point.
  if (tool->State() != ESyringeState::Move || viewStill < SETTLE_SECONDS) return;
  engine::Transform* point = NearestLeft(*injection, *tool);
  if (!point) return;
  const std::optional<engine::Vec2> aim = FingerFor(context, *tool, *point);
  if (!aim) return;
  // Fixed at the press, so that steering keeps to this point instead of switching to whichever is
  // nearest as the syringe moves.
  target = point;
  steerSince = context.now;
  ++presses;
  context.finger.Press(*aim);
  context.finger.Wait(0.1f);
}

}  // namespace app

/*
 * Catches worms by planning one finger action at a time from the current screen. Each call to Play
 * measures how still the camera is, lists the worms as finger positions and reports what it sees;
 * it then acts if the finger has finished its last action. A raised finger is pressed down at the
 * nearest worm, a lowered one moves to it, and each is followed by a wait.
 */
#include "app/autoplay/VacuumStrategy.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "game/operations/grasping/Vacuum.h"
#include "game/operations/grasping/VacuumController.h"
#include "game/tools/ToolManager.h"

namespace app {

using Orvanta::Vacuum;
using Orvanta::OperationTools::VacuumController;

void VacuumStrategy::Begin() {
  cameraStill.Reset();
  sweeps = 0;
  moves = 0;
}

void VacuumStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Vacuum* vacuum = dynamic_cast<Vacuum*>(&operation);
  if (!vacuum) {
    context.Fail("the Vacuum stage is played by something that is not a Vacuum");
    return;
  }
  const Orvanta::ToolManager* tools = Orvanta::ToolManager::instance.Get();
  const VacuumController* tool = tools ? tools->vacuumController.Get() : nullptr;
  const engine::Camera* camera = context.screen.MainCamera();
  if (!tool || !camera) {
    context.See(tool ? "no main camera" : "no vacuum on the tray");
    return;
  }
  // The watch is fed before the busy-finger return below, so stillness goes on being measured
  // during a press or a wait.
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  // The worms still to catch, as the screen shows them.
  std::vector<engine::Vec2> worms;
  for (const engine::Ref<engine::SceneObject>& worm : vacuum->vacuumObjects) {
    const engine::SceneObject* object = worm.Get();
    // A worm below 0.9 of its scale in x is no longer a target, though it still counts in the
    // reported total while it stays in vacuumObjects.
    if (!object || !object->ActiveInHierarchy() || object->transform.LocalScale().x < 0.9f) continue;
    if (const std::optional<engine::Vec2> at = context.screen.ToScreen(object->transform.Position()))
      worms.push_back(*at - engine::Vec2(0.0f, tool->fingerOffsetPixels));
  }
  char seen[160];
  std::snprintf(seen, sizeof seen, "%zu worms left (%d being sucked), vacuum %s, %d sweeps, finger %s",
                vacuum->vacuumObjects.size(), vacuum->SuckingCount(), tool->IsActive() ? "ready" : "away", sweeps,
                context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  if (!context.finger.IsIdle()) return;
  // When worms run out the finger lifts, so any later catch begins with a new press and counts as
  // another sweep.
  if (!vacuum->IsStarted() || !tool->IsActive() || worms.empty()) {
    if (context.finger.IsDown()) context.finger.Release();
    return;
  }
  // The view dips under a finger that is down: each move is planned from what the screen shows
  // once the view has settled.
  if (viewStill < SETTLE_SECONDS || tool->IsDescending()) return;
  // If the nozzle has no screen point, the first worm stands in for it and is then itself the
  // nearest, at distance 0.
  const engine::Vec2 from = context.finger.IsDown()
                                ? context.finger.Position()
                                : context.screen.ToScreen(tool->transform.Position()).value_or(worms.front());
  const engine::Vec2 nearest = *std::min_element(worms.begin(), worms.end(), [&](engine::Vec2 a, engine::Vec2 b) {
    return glm::distance(a, from) < glm::distance(b, from);
  });
  if (!context.finger.IsDown()) {
    context.finger.Press(nearest);
    context.finger.Wait(VacuumController::DESCENT_TIME + DESCENT_MARGIN);
    ++sweeps;
    return;
  }
  // A nozzle already resting on a worm it missed must leave and come back: a small circle round it.
  static constexpr float NUDGE = 18.0f;
  const engine::Vec2 nudges[] = {{0, 0}, {NUDGE, 0}, {0, NUDGE}, {-NUDGE, 0}, {0, -NUDGE}};
  // The nudges go round in fives: the first move aims at the worm itself, the second 18 pixels to
  // one side, the sixth at the worm again. The count runs on from worm to worm until Begin.
  context.finger.MoveTo(nearest + nudges[moves++ % 5]);
  context.finger.Wait(REST_ON_WORM);
}

}  // namespace app

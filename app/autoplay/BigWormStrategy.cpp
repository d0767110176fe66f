/*
 * Plays the worm stage by reading the tweezers' use type and queuing a short finger gesture to
 * suit it. That mode is the only record of the phase: the strategy itself keeps just two stillness
 * timers, so it follows the tweezers from hold to pull to drop without a step counter. Timers and
 * status are refreshed even while the finger is busy, but a new gesture is chosen only when its
 * queue is empty and the stage has started. Targets for the grip and the pull are worked out in
 * the world at the tweezers' height, then projected to the screen.
 */
#include "app/autoplay/BigWormStrategy.h"

#include <cstdio>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "game/level/WasteTray.h"
#include "game/operations/grasping/BigWorm.h"
#include "game/operations/grasping/TweezersController.h"
#include "game/tools/ToolManager.h"

namespace app {

using Orvanta::BigWorm;
using Orvanta::OperationTools::TweezersController;
using EUseType = TweezersController::EUseType;

namespace {

const char* ModeName(EUseType mode) {
  switch (mode) {
    case EUseType::BigWormHold: return "reaching for the worm";
    case EUseType::BigWormPullOut: return "pulling";
    case EUseType::BigWormDrop: return "carrying";
    case EUseType::Disable: return "busy";
    default: return "in another mode";
  }
}

// Where the finger points on the horizontal plane at `height`.
std::optional<engine::Vec3> FingerOnPlane(const engine::Camera& camera, engine::Vec2 finger, float height) {
  const engine::Ray ray = camera.ScreenPointToRay(finger);
  float enter = 0.0f;
  // When the ray misses the plane there is no point to step from, and the pull answers by lifting
  // the finger.
  if (!engine::Plane(engine::Vec3(0, 1, 0), engine::Vec3(0, height, 0)).Raycast(ray, enter)) return std::nullopt;
  return ray.GetPoint(enter);
}

}  // namespace

void BigWormStrategy::Begin() {
  trayStill.Reset();
  cameraStill.Reset();
}

void BigWormStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  BigWorm* stage = dynamic_cast<BigWorm*>(&operation);
  if (!stage) {
    context.Fail("the BigWorm stage is played by something that is not a BigWorm");
    return;
  }
  const Orvanta::ToolManager* tools = Orvanta::ToolManager::instance.Get();
  const TweezersController* tweezers = tools ? tools->tweezersController.Get() : nullptr;
  const engine::Camera* camera = context.screen.MainCamera();
  const engine::Transform* worm = stage->bigWorm.Get();
  if (!tweezers || !camera || !worm) {
    context.See(!tweezers ? "no tweezers on the tray" : !camera ? "no main camera" : "no worm");
    return;
  }
  const Orvanta::WasteTray* tray = Orvanta::WasteTray::instance.Get();
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  // A constant stands in for the tray's facing, so only a change of its position can restart this
  // timer.
  const float trayRest = tray ? trayStill.Update(tray->transform.Position(), engine::Vec3(0, 0, 1), context.now) : 0.0f;
  const EUseType mode = tweezers->GetUseType();
  char seen[160];
  std::snprintf(seen, sizeof seen, "tweezers %s, worm %s, finger %s", ModeName(mode),
                stage->IsWormOut() ? "out" : "in the patient", context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  if (!context.finger.IsIdle() || !stage->IsStarted()) return;
  const float height = tweezers->transform.Position().y;

  switch (mode) {
    case EUseType::BigWormHold: {
      if (viewStill < SETTLE_SECONDS) return;
      // The press is already made, so the finger just holds; the short wait keeps the queue busy
      // until the next look.
      if (context.finger.IsDown()) {  // still steering toward the worm
        context.finger.Wait(0.1f);
        return;
      }
      // The worm's x and z are taken at the tweezers' height, then the finger offset is
      // subtracted, since the tweezers run ahead by it: a worm at x 1.0 with an offset of 0.2 puts
      // the finger at 0.8.
      const engine::Vec3 grip(worm->Position().x, height, worm->Position().z);
      const std::optional<engine::Vec2> at = context.screen.ToScreen(grip - tweezers->fingerOffset);
      if (!at) {
        context.Fail("the worm is not on the screen");
        return;
      }
      context.finger.Press(*at);
      context.finger.Wait(0.3f);
      return;
    }
    case EUseType::BigWormPullOut: {
      if (!context.finger.IsDown()) {
        // The pull reads only the finger's travel, so a new stroke starts where there is room to
        // pull: on the tweezers' own finger point, or mid-screen when that is off the screen.
        std::optional<engine::Vec2> at =
            context.screen.ToScreen(tweezers->transform.Position() - tweezers->fingerOffset);
        if (!at || !context.screen.IsOnScreen(*at, EDGE_PIXELS)) at = context.screen.ScreenSize() * 0.5f;
        context.finger.Press(*at);
        context.finger.Wait(0.1f);
        return;
      }
      // The step is taken in the world, not in pixels: the finger is cast onto the plane, moved
      // 0.08 toward +z and projected back, so its length on the screen follows the perspective.
      const std::optional<engine::Vec3> here = FingerOnPlane(*camera, context.finger.Position(), height);
      const std::optional<engine::Vec2> ahead =
          here ? context.screen.ToScreen(*here + engine::Vec3(0, 0, PULL_STEP)) : std::nullopt;
      if (!ahead || !context.screen.IsOnScreen(*ahead, EDGE_PIXELS)) {
        context.finger.Release();  // at the screen's edge or above the horizon: lift for a new stroke
        context.finger.Wait(0.1f);
        return;
      }
      context.finger.MoveTo(*ahead);
      context.finger.Wait(0.05f);
      return;
    }
    case EUseType::BigWormDrop: {
      // The target is read from the tray's current place in the current view, so both must be at
      // rest or the finger would head for a stale point.
      if (!tray || trayRest < SETTLE_SECONDS || viewStill < SETTLE_SECONDS) return;
      const std::optional<engine::Vec2> at = context.screen.ToScreen(tray->transform.Position());
      if (!at) {
        context.Fail("the waste tray is not on the screen");
        return;
      }
      // A finger still down from the pull carries on without lifting; one that was up, between two
      // pull strokes for instance, presses on the tray instead.
      if (context.finger.IsDown()) context.finger.MoveTo(*at);
      else context.finger.Press(*at);
      context.finger.Wait(0.3f);
      return;
    }
    default:
      // Disable leaves a held finger down, so a busy spell between two phases does not break the
      // hold; any other unhandled mode lifts it.
      if (context.finger.IsDown() && mode != EUseType::Disable) context.finger.Release();
      return;
  }
}

}  // namespace app

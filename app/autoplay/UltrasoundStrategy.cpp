#include "app/autoplay/UltrasoundStrategy.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "game/operations/cutting/Ultrasound.h"
#include "game/operations/cutting/UltrasoundController.h"
#include "game/operations/cutting/UltrasoundTimer.h"

namespace app {

using Orvanta::Ultrasound;
using Orvanta::UltrasoundTimer;
using Orvanta::OperationTools::UltrasoundController;

namespace {

// The target nearest to the probe that is not yet full; once every one is, the one it is over.
const UltrasoundTimer* NextTarget(const UltrasoundController& probe) {
  const engine::Vec3 at = probe.transform.Position();
  const UltrasoundTimer* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::Ref<UltrasoundTimer>& timer : probe.Timers()) {
    if (!timer || timer->FillAmount() >= 1.0f) continue;
    const engine::Vec3 p = timer->transform.Position();
    const float d = glm::length(engine::Vec2(p.x - at.x, p.z - at.z));
    if (d < bestDistance) {
      bestDistance = d;
      best = timer.Get();
    }
  }
  if (best) return best;
  if (const UltrasoundTimer* seen = probe.LookedAt()) return seen;
  return probe.Timers().empty() ? nullptr : probe.Timers().front().Get();
}

}  // namespace

void UltrasoundStrategy::Begin() {
  cameraStill.Reset();
  moves = 0;
}

void UltrasoundStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Ultrasound* ultrasound = dynamic_cast<Ultrasound*>(&operation);
  if (!ultrasound) {
    context.Fail("the Ultrasound stage is played by something that is not an Ultrasound");
    return;
  }
  const UltrasoundController* probe = ultrasound->Probe();
  const engine::Camera* camera = context.screen.MainCamera();
  if (!probe || !camera) {
    context.See(!probe ? "no ultrasound probe on the tray" : "no main camera");
    return;
  }
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  char seen[200];
  std::snprintf(seen, sizeof seen, "probe %s, bar %.2f, %d moves, finger %s", probe->IsActive() ? "working" : "away",
                probe->ProgressFill(), moves, context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  if (!context.finger.IsIdle() || !probe->IsActive()) return;
  if (!context.finger.IsDown() && viewStill < SETTLE_SECONDS) return;

  const engine::Vec3 at = probe->transform.Position();
  // Where the finger must be for the probe to chase onto a point: the finger offset short of it,
  // on the plane through the probe.
  auto fingerFor = [&](engine::Vec3 p) {
    return context.screen.ToScreen(engine::Vec3(p.x, at.y, p.z) - probe->fingerOffset);
  };
  const UltrasoundTimer* target = NextTarget(*probe);
  if (!context.finger.IsDown()) {
    // The probe chases the finger, so when an earlier drag left it off the screen a press on the
    // next target brings it back.
    std::optional<engine::Vec2> press = fingerFor(at);
    if ((!press || !context.screen.IsOnScreen(*press, 4.0f)) && target) press = fingerFor(target->transform.Position());
    if (!press || !context.screen.IsOnScreen(*press, 4.0f)) {
      context.Fail("neither the probe's finger point nor a scan target's is on the screen");
      return;
    }
    context.finger.Press(*press);
    return;
  }
  if (!target) return;
  const std::optional<engine::Vec2> over = fingerFor(target->transform.Position());
  if (!over || !context.screen.IsOnScreen(*over, 4.0f)) {
    context.Fail("a scan target's finger point is not on the screen");
    return;
  }
  // Held there until the target is full, as a player keeps the probe on what the picture shows.
  const engine::Vec3 toTarget = target->transform.Position() - at;
  const float travel = glm::length(engine::Vec2(toTarget.x, toTarget.z)) / probe->movementSpeed;
  const float look = (1.0f - target->FillAmount()) / UltrasoundTimer::FILL_PER_SECOND;
  context.finger.MoveTo(*over);
  context.finger.Wait(std::clamp(travel + look, HOLD_SECONDS, MAX_HOLD_SECONDS));
  ++moves;
}

}  // namespace app

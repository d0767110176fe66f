#include "app/autoplay/CleanStrategy.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/paint/PaintableSurface.h"
#include "game/operations/cutting/Clean.h"
#include "game/operations/cutting/CotonController.h"

namespace app {

using Orvanta::Clean;
using Orvanta::OperationTools::CotonController;

namespace {

// The dirt left nearest to the cotton, in world space.
std::optional<engine::Vec3> NearestDirt(const engine::PaintableSurface& dirt, engine::Vec3 cotton) {
  const engine::Mat4& toWorld = dirt.transform.LocalToWorldMatrix();
  std::optional<engine::Vec3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::Vec3& local : dirt.SolidPositions(Clean::ALPHA)) {
    const engine::Vec3 p = engine::Vec3(toWorld * engine::Vec4(local, 1.0f));
    const float d = glm::length(engine::Vec2(p.x - cotton.x, p.z - cotton.z));
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

}  // namespace

void CleanStrategy::Begin() {
  cameraStill.Reset();
  firstSeen = -1.0f;
  rubs = 0;
}

void CleanStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Clean* clean = dynamic_cast<Clean*>(&operation);
  if (!clean) {
    context.Fail("the Clean stage is played by something that is not a Clean");
    return;
  }
  const CotonController* cotton = clean->Coton();
  const engine::PaintableSurface* dirt = clean->channelCounter.Get();
  const engine::Camera* camera = context.screen.MainCamera();
  if (!cotton || !dirt || !camera) {
    context.See(!cotton ? "no cotton on the tray" : !dirt ? "no dirt on the patient" : "no main camera");
    return;
  }
  if (firstSeen < 0.0f) firstSeen = context.now;
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  char seen[200];
  std::snprintf(seen, sizeof seen, "dirt %d of %d texels left, cotton %s%s, %d rubs, finger %s", clean->SolidA(),
                clean->MaxSolidA(), cotton->IsActive() ? "working" : "away",
                cotton->IsTouchingSkin() ? " on the skin" : "", rubs, context.finger.IsDown() ? "down" : "up");
  context.See(seen);

  if (!context.finger.IsIdle() || !cotton->IsActive()) return;
  if (!context.finger.IsDown() &&
      (context.now - firstSeen < CotonController::ARRIVAL_TIME + 0.1f || viewStill < SETTLE_SECONDS))
    return;

  const engine::Vec3 at = cotton->transform.Position();
  const std::optional<engine::Vec3> target = NearestDirt(*dirt, at);
  if (!target) return;  // every solid texel gone: the next held frame completes the stage
  // Where the finger must be for the cotton to chase onto a point: the finger offset short of it,
  // on the plane through the cotton.
  auto fingerFor = [&](engine::Vec3 p) {
    return context.screen.ToScreen(engine::Vec3(p.x, at.y, p.z) - cotton->fingerOffset);
  };
  if (!context.finger.IsDown()) {
    // The cotton chases the finger, so when an earlier drag left it off the screen a press on the
    // dirt brings it back.
    std::optional<engine::Vec2> press = fingerFor(at);
    if (!press || !context.screen.IsOnScreen(*press, 4.0f)) press = fingerFor(*target);
    if (!press || !context.screen.IsOnScreen(*press, 4.0f)) {
      context.Fail("neither the cotton's finger point nor the dirt's is on the screen");
      return;
    }
    context.finger.Press(*press);
    return;
  }
  for (int i = 0; i <= RUB_POINTS; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(RUB_POINTS);
    const engine::Vec3 p = *target + engine::Vec3(std::cos(a), 0.0f, std::sin(a)) * (i == 0 ? 0.0f : RUB_RADIUS);
    if (const std::optional<engine::Vec2> screen = fingerFor(p); screen && context.screen.IsOnScreen(*screen, 4.0f))
      context.finger.MoveTo(*screen);
  }
  context.finger.Wait(0.1f);
  ++rubs;
}

}  // namespace app

/*
 * Keeps one finger press alive and turns it into a chain of short moves that bring the shaver over
 * the standing tufts. A pass of Play acts according to the finger: while it is busy nothing
 * happens, when it is up a press lands on the shaver, and when it is down one more move is made
 * toward the target. The target, its count of tries and the skipped list carry over between
 * passes, and Begin clears them because they hold plain pointers taken from the operation's hair
 * groups.
 */
#include "app/autoplay/ShaveStrategy.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "game/operations/cutting/HairHandler.h"
#include "game/operations/cutting/Shave.h"
#include "game/operations/cutting/ShaverController.h"

namespace app {

using Orvanta::Shave;
using Orvanta::OperationTools::ShaverController;

namespace {

// Drops the height, so distances and steps are compared on the ground plane; the y of the result
// holds the world z.
engine::Vec2 Flat(engine::Vec3 v) { return engine::Vec2(v.x, v.z); }

// An object without a HairHandler counts as not standing, so it is never picked as a target.
bool IsStanding(const engine::SceneObject& hair) {
  const Orvanta::HairHandler* handler = hair.GetComponent<Orvanta::HairHandler>();
  return handler && handler->IsShown();
}

}  // namespace

void ShaveStrategy::Begin() {
  cameraStill.Reset();
  target = nullptr;
  tries = 0;
  skipped.clear();
}

void ShaveStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Shave* shave = dynamic_cast<Shave*>(&operation);
  if (!shave) {
    context.Fail("the Shave stage is played by something that is not a Shave");
    return;
  }
  const ShaverController* shaver = shave->GetShaver();
  const engine::Camera* camera = context.screen.MainCamera();
  if (!camera) {
    context.See("no main camera");
    return;
  }
  // Updated before the returns for a busy finger or a shaver still coming in, so the still time
  // keeps counting through them.
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  char seen[200];
  std::snprintf(seen, sizeof seen, "hair %d of %d standing, shaver %s, finger %s", shave->HairLeft(),
                shave->HairNumber(), shaver ? (shaver->IsActive() ? "ready" : "coming in") : "missing",
                context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  if (!context.finger.IsIdle()) return;
  if (!shaver || !shaver->IsActive() || !shave->IsStarted()) {
    if (context.finger.IsDown()) context.finger.Release();
    return;
  }
  if (!context.finger.IsDown()) {
    // Only the press waits for a settled view; moves of a finger already down skip this test.
    if (viewStill < SETTLE_SECONDS) return;
    const std::optional<engine::Vec2> at = context.screen.ToScreen(shaver->transform.Position());
    if (!at || !context.screen.IsOnScreen(*at, 8.0f)) {
      context.Fail("the shaver is not on the screen");
      return;
    }
    context.finger.Press(*at);
    context.finger.Wait(Finger::AFTER_PRESS);
    return;
  }

  // The nearest tuft still standing, unless it has been tried long enough.
  const engine::Vec2 head = Flat(shaver->transform.Position());
  // The target is kept until it falls or runs out of tries, even if another tuft becomes nearer
  // meanwhile, so the shaver does not waver between two of them.
  if (target && !IsStanding(*target)) target = nullptr;
  if (!target) {
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<engine::SceneObject>& group : shave->hairGroups) {
      const engine::SceneObject* hair = group.Get();
      if (!hair || !IsStanding(*hair) || std::find(skipped.begin(), skipped.end(), hair) != skipped.end()) continue;
      const float d = glm::distance(head, Flat(hair->transform.Position()));
      if (d < best) {
        best = d;
        target = hair;
      }
    }
    tries = 0;
    if (!target) {
      skipped.clear();  // every one left was tried: go round them again
      return;
    }
  }
  // Counts before comparing: with a limit of 6, six passes may steer toward the tuft and the
  // seventh sets it aside. The next pass then picks another one.
  if (++tries > TRIES_PER_TUFT) {
    skipped.push_back(target);
    target = nullptr;
    return;
  }

  // Where the finger must go for the shaver to move by the step, read on the shaver's own plane.
  engine::Vec2 step = Flat(target->transform.Position()) - head;
  // A little past the tuft, so the head sweeps over it.
  if (glm::length(step) > 1e-4f) step += glm::normalize(step) * 0.02f;
  // The cap comes after the extra 0.02, so no move exceeds it: a tuft 0.30 away gives 0.32, cut to
  // 0.12, while one 0.05 away gives 0.07 and stays whole.
  if (glm::length(step) > MAX_STEP) step = glm::normalize(step) * MAX_STEP;
  const engine::Plane plane(engine::Vec3(0, 1, 0), engine::Vec3(0.0f, shaver->PlaneHeight(), 0.0f));
  const engine::Ray ray = camera->ScreenPointToRay(context.finger.Position());
  float enter = 0.0f;
  std::optional<engine::Vec2> to;
  // The step is added to the point under the finger, not to the shaver, so the two need not
  // coincide on the screen. A ray that misses the plane leaves `to` empty and ends in the release
  // below.
  if (plane.Raycast(ray, enter)) to = context.screen.ToScreen(ray.GetPoint(enter) + engine::Vec3(step.x, 0.0f, step.y));
  if (!to || !context.screen.IsOnScreen(*to, 8.0f)) {
    context.finger.Release();  // press again over the shaver
    context.finger.Wait(0.1f);
    return;
  }
  context.finger.MoveTo(*to);
  context.finger.Wait(0.03f);
}

}  // namespace app

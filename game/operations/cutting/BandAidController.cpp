/*
 * Plays the band-aid's sticking motion by writing a normalised time to the animator. Init resets
 * the progress and drops the band-aid from above; the landing starts a rocking loop, and Move ends
 * that loop and adds stroke progress until the band-aid is stuck. Rocking and strokes write the
 * same animator float, so only one of them may run at a time.
 */
#include "game/operations/cutting/BandAidController.h"

#include <algorithm>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Orvanta {

void BandAidController::Awake() {
  animator = gameObject.GetComponent<engine::Animator>();
  // Read before the lift below, so each Init drops to the same place.
  startPos = transform.LocalPosition();
  transform.SetLocalPosition(startPos + engine::Vec3(0.0f, DROP_HEIGHT, 0.0f));
  SetMotionTime(0.0f);
}

void BandAidController::OnDestroy() {
  idleSeq.Kill();
  drop.Kill();
}

void BandAidController::Init() {
  gameObject.SetActive(true);
  currentTime = 0.0f;
  stuck = false;
  SetMotionTime(0.0f);
  idleSeq.Kill();
  drop.Kill();
  transform.SetLocalPosition(startPos + engine::Vec3(0.0f, DROP_HEIGHT, 0.0f));
  drop = engine::DoLocalMove(transform, startPos, DROP_TIME).OnComplete([self = engine::Ref<BandAidController>(this)] {
    // A stroke made during the drop has already advanced the motion; rocking would pull it back to
    // the start.
    if (BandAidController* bandAid = self.Get(); bandAid && bandAid->currentTime <= 0.0f) bandAid->BandAidIdle();
  });
}

void BandAidController::Disable() {
  idleSeq.Kill();
  gameObject.SetActive(false);
}

void BandAidController::BandAidIdle() {
  idleSeq.Kill();
  wiggle = 0.0f;
  auto value = [this](float end) {
    return engine::TweenTo<float>(
        engine::TweenTarget(*this), [this] { return wiggle; }, [this](float v) { wiggle = v; }, end, WIGGLE_LEG);
  };
  idleSeq = engine::NewSequence()
                .Append(value(WIGGLE_TIME))
                .Append(value(0.0f))
                .SetLoops(-1)
                .SetLink(*this)
                .OnUpdate([self = engine::Ref<BandAidController>(this)] {
                  if (BandAidController* bandAid = self.Get()) bandAid->SetMotionTime(bandAid->wiggle / ANIMATION_TIME);
                });
}

void BandAidController::Move(std::function<void()> onStuck, float newTime) {
  if (stuck) return;
  idleSeq.Kill();
  // From 0, a step of 2.5 gives 2.5 / 3.14, about 0.80; another 0.4 makes 2.9, past 2.826, so it
  // sticks.
  currentTime = std::min(currentTime + newTime, ANIMATION_TIME);
  SetMotionTime(currentTime / ANIMATION_TIME);
  if (currentTime <= STUCK_TIME) return;
  // Flat on the skin: the motion's end, its normalised time 1.
  stuck = true;
  SetMotionTime(1.0f);
  if (onStuck) onStuck();
}

void BandAidController::SetMotionTime(float value) {
  motionTime = value;
  if (engine::Animator* a = animator.Get()) a->SetFloat(MOTION_TIME, value);
}

}  // namespace Orvanta

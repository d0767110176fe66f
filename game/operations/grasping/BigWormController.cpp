/*
 * Drives the worm's animator by triggers; the animator is looked up on the same object at each
 * enable, and without one every play or stop call does nothing.
 */
#include "game/operations/grasping/BigWormController.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

namespace Orvanta::OperationTools {

void BigWormController::OnEnable() { animator = gameObject.GetComponent<engine::Animator>(); }

void BigWormController::PlayWaitingAnim() {
  if (engine::Animator* own = animator.Get()) own->SetTrigger(WAITING);
}

void BigWormController::PlayHoldAnim() {
  if (engine::Animator* own = animator.Get()) own->SetTrigger(HOLD);
}

void BigWormController::StopAnimation() {
  if (engine::Animator* own = animator.Get()) own->SetEnabled(false);
}

}  // namespace Orvanta::OperationTools

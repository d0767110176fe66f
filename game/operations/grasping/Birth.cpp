/*
 * Runs the stage as a chain in which each tween or tool event starts the next. Initialising looks
 * up both tools, subscribes and starts the tweezers; their hold event draws the baby to the
 * cutting spot, the end of that move sends the tweezers back, and their return brings the
 * scissors. The cut hides the cord and moves the baby to its end spot, where the stage completes.
 * The flags babyHeld and cordCut let each event act once, and callbacks test their Ref to the
 * stage because it may be gone when they run.
 */
#include "game/operations/grasping/Birth.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/operations/grasping/PlacementLayout.h"
#include "game/operations/grasping/TweezersController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta {

using OperationTools::TweezersController;

Operation::SRules Birth::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Tearful, 0}}};
}

bool Birth::OnInitialised(Fruit& fruit) {
  if (ToolManager* manager = ToolManager::instance.Get()) {
    tweezers = manager->tweezersController;
    scissors = manager->scissorsController;
  }
  engine::Transform* baby = babyTransform.Get();
  if (!baby || !babyCutTransform || !babyEndTransform || !cord || !tweezers || !scissors) {
    engine::Log::Error("Birth: " + gameObject.name + " lacks its baby, its cord or a tool");
    return false;
  }
  if (cordCut) return false;                    // delivered already
  baby->Owner().layer = Constants::BABY_LAYER;  // where the tweezers' tip looks for it
  PlacementLayout::OpenPatient(fruit);
  // Subscribed before the tweezers start, so that no hold event can be missed.
  Listen(true);
  tweezers->Init(TweezersController::EUseType::Baby, true, nullptr);
  isStarted = true;
  return true;
}

void Birth::OnHoldBaby() {
  engine::Transform* baby = babyTransform.Get();
  const engine::Transform* spot = babyCutTransform.Get();
  if (!isInitialized || babyHeld || !baby || !spot) return;
  // Set before the tweens start, so a second hold event during the 0.3 s move is ignored.
  babyHeld = true;
  PlayProgressAnimations();
  if (engine::SceneObject* c = cord.Get() ? &cord->Owner() : nullptr) c->SetActive(true);  // drawn out with it
  engine::DoMove(*baby, spot->Position(), TO_CUT_TIME);
  const engine::Ref<Birth> self(this);
  // Move and rotation both last TO_CUT_TIME, so the end of the rotation also stands for the end of
  // the move.
  engine::DoRotateQuaternion(*baby, spot->Rotation(), TO_CUT_TIME).OnComplete([self] {
    if (!self || !self->isInitialized) return;
    if (TweezersController* tool = self->tweezers.Get()) {
      tool->GoToStart([self] {
        if (self) self->BringScissors();
      });
    } else {
      self->BringScissors();
    }
  });
}

void Birth::BringScissors() {
  if (!isInitialized || cordCut) return;
  if (::ScissorsController* tool = scissors.Get(); tool && cord) tool->Init(*cord);
}

void Birth::OnCutCord() {
  // The scissors answer other stages too: only a held baby's cord counts, and only once.
  if (!isInitialized || !babyHeld || cordCut) return;
  cordCut = true;
  if (engine::Transform* c = cord.Get()) c->Owner().SetActive(false);
  PlayProgressFaceAnimation();
  engine::Transform* baby = babyTransform.Get();
  const engine::Transform* end = babyEndTransform.Get();
  // Without a baby or an end spot there is no move to wait for, so the stage completes at once.
  if (!baby || !end) {
    Complete();
    return;
  }
  const engine::Ref<Birth> self(this);
  engine::DoMove(*baby, end->Position(), TO_END_TIME).OnComplete([self] {
    if (!self || !self->isInitialized) return;
    // The newborn stays where it lies when its parent moves on.
    if (engine::Transform* b = self->babyTransform.Get()) b->SetParent(nullptr);
    if (::ScissorsController* tool = self->scissors.Get()) tool->GoToStart();
    self->Complete();
  });
}

void Birth::OnCompleted() { Listen(false); }

// The listening flag turns repeated calls into no-ops: completion, disabling and destruction all
// pass false, and only the first of them finds handlers to remove.
void Birth::Listen(bool on) {
  if (on == listening) return;
  TweezersController* grip = tweezers.Get();
  ::ScissorsController* blades = scissors.Get();
  if (on) {
    if (grip) grip->onHoldBaby.Add(this, &Birth::OnHoldBaby);
    if (blades) blades->onCut.Add(this, &Birth::OnCutCord);
  } else {
    if (grip) grip->onHoldBaby.Remove(this, &Birth::OnHoldBaby);
    if (blades) blades->onCut.Remove(this, &Birth::OnCutCord);
  }
  listening = on;
}

void Birth::OnDisable() {
  Operation::OnDisable();
  Listen(false);
}

void Birth::OnDestroy() {
  Listen(false);
  // Once delivered the baby is no longer the patient's child: it goes with the patient.
  engine::Transform* baby = babyTransform.Get();
  // A baby that still has a parent is left to that parent, and the last test keeps the stage from
  // destroying its own object.
  if (baby && baby->Parent() == nullptr && &baby->Owner() != &gameObject) gameObject.GetWorld().Destroy(baby->Owner());
}

}  // namespace Orvanta

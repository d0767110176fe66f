/*
 * Runs the worm stage on events from the tweezers. OnInitialised makes sure the worm is shown,
 * hands it to the tweezers and subscribes to them; touches only switch between progress and start
 * animations. The removal event sets wormOut, starts the hold animation, calls the waste tray and
 * changes the camera, and the placement event then stops the animation and completes the stage.
 * The subscriptions end on completion or when an initialised stage is disabled.
 */
#include "game/operations/grasping/BigWorm.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/level/Fruit.h"
#include "game/level/WasteTray.h"
#include "game/operations/grasping/BigWormController.h"
#include "game/tools/ToolManager.h"

namespace Orvanta {

namespace {

OperationTools::BigWormController* ControllerOf(const engine::Ref<engine::Transform>& worm) {
  engine::Transform* t = worm.Get();
  return t ? t->Owner().GetComponent<OperationTools::BigWormController>() : nullptr;
}

}  // namespace

Operation::SRules BigWorm::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Reckless, 0}}};
}

void BigWorm::CheckOperationState(const std::vector<EOperationType>& operationTypes) {
  const bool played = std::find(operationTypes.begin(), operationTypes.end(), KIND) != operationTypes.end();
  // This only hides the worm; showing it is left to ShowWorm, called from OnPrepared and
  // OnInitialised.
  if (engine::Transform* worm = bigWorm.Get(); worm && !played) worm->Owner().SetActive(false);
}

void BigWorm::ShowWorm() {
  if (engine::Transform* worm = bigWorm.Get(); worm && !worm->Owner().ActiveSelf()) worm->Owner().SetActive(true);
}

void BigWorm::OnPrepared(Fruit& fruit) {
  ShowWorm();
  fruit.CloseFruit();
}

bool BigWorm::OnInitialised(Fruit& fruit) {
  (void)fruit;
  // Cleared on each start, since OnRemoveComplete ignores reports while it is set.
  wormOut = false;
  engine::Transform* worm = bigWorm.Get();
  if (!worm) {
    engine::Log::Warning("BigWorm: " + gameObject.name + " has no worm");
    return false;
  }
  ShowWorm();
  if (ToolManager* manager = ToolManager::instance.Get()) tweezers = manager->tweezersController;
  OperationTools::TweezersController* tool = tweezers.Get();
  if (!tool) {
    engine::Log::Error("BigWorm: there are no tweezers on the tray");
    // The worm can't be pulled without tweezers, so the stage completes at once instead of waiting
    // for events that would not come.
    Complete();
    return false;
  }
  tool->Init(useType, *worm);
  ListenToTweezers();
  AfterToolArrives(PAUSE, [this] { isStarted = true; });
  return true;
}

void BigWorm::ListenToTweezers() {
  OperationTools::TweezersController* tool = tweezers.Get();
  // Prevents a second subscription, which would make each handler run twice.
  if (!tool || !toolEvents.Empty()) return;
  toolEvents.Listen(*tool, tool->onRemoveComplete, this, &BigWorm::OnRemoveComplete);
  toolEvents.Listen(*tool, tool->onPlacementComplete, this, &BigWorm::PlacementComplete);
  toolEvents.Listen(*tool, tool->onTouchBegin, this, &BigWorm::OnTouchBegan);
  toolEvents.Listen(*tool, tool->onTouchEnded, this, &BigWorm::OnTouchEnded);
}

void BigWorm::StopListeningToTweezers() { toolEvents.Clear(); }

void BigWorm::OnTouchBegan() { PlayProgressAnimations(); }

void BigWorm::OnTouchEnded() { PlayStartAnimations(); }

void BigWorm::OnRemoveComplete() {
  // Once: the tweezers report the worm out a single time, but the camera and tray must not move twice.
  if (!isInitialized || wormOut) return;
  wormOut = true;
  if (OperationTools::BigWormController* worm = ControllerOf(bigWorm)) worm->PlayHoldAnim();
  // Replaced before ChangeCamera is called below; with no placement camera set, opCamera stays as
  // it was.
  if (wormPlacementCamera) opCamera = wormPlacementCamera;
  if (WasteTray* tray = WasteTray::instance.Get()) tray->GoToFruit();
  ChangeCamera();
}

void BigWorm::PlacementComplete() {
  // A placement counts only after a removal, so this event can't complete the stage while the worm
  // is still in.
  if (!isInitialized || !wormOut) return;
  if (OperationTools::BigWormController* worm = ControllerOf(bigWorm)) worm->StopAnimation();
  Complete();
}

void BigWorm::OnCompleted() { StopListeningToTweezers(); }

void BigWorm::OnDisable() {
  Operation::OnDisable();
  if (!isInitialized) return;
  StopListeningToTweezers();
  isStarted = false;
}

}  // namespace Orvanta

/*
 * Runs the removal stage and, when there are placement objects, the placement phase after it. The
 * list of removable objects is shared with the tweezers, whose report that it is empty either
 * completes the stage or starts the placement, where each set-down report fetches the next object.
 * Both phases listen to the same tool through one set of subscriptions, held from initialisation
 * until completion or destruction.
 */
#include "game/operations/grasping/RemoveObject.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/level/Fruit.h"
#include "game/level/WasteTray.h"
#include "game/operations/grasping/PlacementLayout.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta {

void RemoveObject::CheckOperationState(const std::vector<EOperationType>& operationTypes) {
  // When the level does play this stage, the objects are left as they are; otherwise both groups
  // are hidden. Null entries are skipped.
  if (std::find(operationTypes.begin(), operationTypes.end(), KIND) != operationTypes.end()) return;
  for (const engine::Ref<engine::Transform>& object : *removableObjects)
    if (engine::Transform* t = object.Get()) t->Owner().SetActive(false);
  for (const engine::Ref<engine::Transform>& object : placementObject)
    if (engine::Transform* t = object.Get()) t->Owner().SetActive(false);
}

using OperationTools::TweezersController;

Operation::SRules RemoveObject::Rules() const {
  const EFaceAnimName face = useType == EUseType::Baby ? EFaceAnimName::Tearful : EFaceAnimName::Reckless;
  return {.kind = KIND, .progressFaceAnimations = {{face, 0}}};
}

void RemoveObject::OnPrepared(Fruit& fruit) { fruit.CloseFruit(); }

bool RemoveObject::OnInitialised(Fruit&) {
  if (ToolManager* manager = ToolManager::instance.Get()) tweezers = manager->tweezersController;
  TweezersController* tool = tweezers.Get();
  // Noted once at the start, because the placement phase shortens the list with each object set
  // down.
  isPlacement = !placementObject.empty();
  if (!tool) return false;  // nothing to play with: the stage gives way at once
  if (removableObjects->empty() && !isPlacement) return false;
  Listen(true);
  if (!removableObjects->empty()) {
    if (useType == EUseType::Baby) PutOnBabyLayer();
    // The tweezers get the shared list itself, not a copy: each drop erases an entry from it, and
    // the drop that empties it raises onRemoveComplete.
    tool->Init(useType, false, removableObjects);
  } else {
    // The flight started here reads the object's position only on arrival, so laying the objects
    // out just below still comes in time.
    StartPlacement();
  }
  // Every placement object, the first one too, waits in the tray before the tweezers arrive.
  if (isPlacement) PlacementLayout::LayOutInTray(placementObject);
  isStarted = true;
  return true;
}

// In Baby mode the tweezers cast their ray against the baby layer alone, so an object left on
// another layer would not be found.
void RemoveObject::PutOnBabyLayer() {
  for (const engine::Ref<engine::Transform>& object : *removableObjects)
    if (engine::Transform* t = object.Get()) t->Owner().layer = Constants::BABY_LAYER;  // where the tip looks
}

// Entered from two sides: straight from initialisation when there is nothing to remove, or after
// the last removal. It hands over the first object together with the free spots.
void RemoveObject::StartPlacement() {
  TweezersController* tool = tweezers.Get();
  Fruit* fruit = owner.Get();
  if (!tool || placementObject.empty() || !placementObject.front()) return;
  // The first object is fetched from where it waits in the tray.
  tool->Init(EUseType::PlaceObjectGet, *placementObject.front(), placementPosition);
  if (fruit) PlacementLayout::OpenPatient(*fruit);
}

void RemoveObject::OnTouchBegin() { PlayProgressAnimations(); }

void RemoveObject::OnTouchEnded() {
  // In Baby mode lifting the finger does not bring the start animations back.
  if (useType != EUseType::Baby) PlayStartAnimations();
}

// Comes once the removal list is empty. Without a placement phase that is the end of the stage;
// with one, the stage stays open until OnPlacementComplete finds no further object.
void RemoveObject::OnRemoveComplete() {
  if (!isInitialized) return;
  if (!isPlacement) {
    Complete();
    return;
  }
  StartPlacement();
}

void RemoveObject::OnPlacementComplete() {
  if (!isInitialized || placementObject.empty()) return;
  if (!PlacementLayout::FetchNext(placementObject, tweezers.Get())) Complete();
}

void RemoveObject::OnCompleted() {
  // This also stops the sequence under way and clears the spot list the tweezers hold.
  if (TweezersController* tool = tweezers.Get()) tool->GoToStart();
  Listen(false);
  if (WasteTray* tray = WasteTray::instance.Get(); tray && wasteTrayShouldReturn) tray->GoToStart();
}

void RemoveObject::Listen(bool on) {
  TweezersController* tool = tweezers.Get();
  // The flag keeps the subscriptions paired: completing and then being destroyed removes them only
  // once.
  if (on == listening || (on && !tool)) return;
  listening = on;
  if (!tool) return;
  if (on) {
    tool->onRemoveComplete.Add(this, &RemoveObject::OnRemoveComplete);
    tool->onTouchBegin.Add(this, &RemoveObject::OnTouchBegin);
    tool->onTouchEnded.Add(this, &RemoveObject::OnTouchEnded);
    tool->onPlacementComplete.Add(this, &RemoveObject::OnPlacementComplete);
  } else {
    tool->onRemoveComplete.Remove(this, &RemoveObject::OnRemoveComplete);
    tool->onTouchBegin.Remove(this, &RemoveObject::OnTouchBegin);
    tool->onTouchEnded.Remove(this, &RemoveObject::OnTouchEnded);
    tool->onPlacementComplete.Remove(this, &RemoveObject::OnPlacementComplete);
  }
}

void RemoveObject::OnDestroy() { Listen(false); }

}  // namespace Orvanta

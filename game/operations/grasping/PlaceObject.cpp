/*
 * Runs the placement stage on the scene's tweezers. Setup puts the objects in the tray and sends
 * the tweezers for the first one; each reported set-down then takes the front object off the list
 * and sends them for the next, until the list is empty and the stage completes. The stage itself
 * does no work per frame: it moves only when the tool raises an event it has subscribed to.
 */
#include "game/operations/grasping/PlaceObject.h"

#include "engine/core/Transform.h"
#include "game/level/Fruit.h"
#include "game/operations/grasping/PlacementLayout.h"
#include "game/tools/ToolManager.h"

namespace Orvanta {

using OperationTools::TweezersController;

Operation::SRules PlaceObject::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Reckless, 0}}};
}

bool PlaceObject::OnInitialised(Fruit& fruit) {
  if (ToolManager* manager = ToolManager::instance.Get()) tweezers = manager->tweezersController;
  TweezersController* tool = tweezers.Get();
  // Without its tweezers or anything to set down the stage cannot be played: it gives way at once.
  if (!tool || placementObject.empty() || !placementObject.front()) return false;
  // A repeated initialisation leaves the objects in the slots they already have instead of asking
  // for new ones.
  if (!isSet) {
    PlacementLayout::LayOutInTray(placementObject);
    isSet = true;
  }
  // The spots go along with the first object only; later fetches leave them out, so the tweezers
  // keep the list with its used spots removed.
  tool->Init(EUseType::PlaceObjectGet, *placementObject.front(), placementPosition);
  Listen(true);
  PlacementLayout::OpenPatient(fruit);
  isStarted = true;
  return true;
}

void PlaceObject::OnTouchBegin() { PlayProgressAnimations(); }

void PlaceObject::OnTouchEnded() { PlayStartAnimations(); }

void PlaceObject::OnPlacementComplete() {
  if (!isInitialized || placementObject.empty()) return;
  if (!PlacementLayout::FetchNext(placementObject, tweezers.Get())) Complete();
}

void PlaceObject::OnCompleted() {
  // Going home also clears the spot list the tweezers hold, which is this stage's own
  // placementPosition.
  if (TweezersController* tool = tweezers.Get()) tool->GoToStart();
  Listen(false);
}

void PlaceObject::Listen(bool on) {
  TweezersController* tool = tweezers.Get();
  // A repeated call changes nothing, so no handler is added twice. Switching on needs a tool,
  // while switching off clears the flag even when the tool is gone.
  if (on == listening || (on && !tool)) return;
  listening = on;
  if (!tool) return;
  if (on) {
    tool->onPlacementComplete.Add(this, &PlaceObject::OnPlacementComplete);
    tool->onTouchBegin.Add(this, &PlaceObject::OnTouchBegin);
    tool->onTouchEnded.Add(this, &PlaceObject::OnTouchEnded);
  } else {
    tool->onPlacementComplete.Remove(this, &PlaceObject::OnPlacementComplete);
    tool->onTouchBegin.Remove(this, &PlaceObject::OnTouchBegin);
    tool->onTouchEnded.Remove(this, &PlaceObject::OnTouchEnded);
  }
}

void PlaceObject::OnDestroy() { Listen(false); }

}  // namespace Orvanta

/*
 * Holds the steps two stages share for setting objects down: filling the tray, opening the patient
 * and moving on through the list. The front of the list is the object in the tweezers' care, and
 * it is dropped from the list only after its set-down.
 */
#include "game/operations/grasping/PlacementLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/level/WasteTray.h"
#include "game/operations/grasping/TweezersController.h"

namespace Orvanta {

void PlacementLayout::LayOutInTray(const std::vector<engine::Ref<engine::Transform>>& objects) {
  const WasteTray* tray = WasteTray::instance.Get();
  for (const engine::Ref<engine::Transform>& entry : objects) {
    engine::Transform* object = entry.Get();
    if (!object) continue;
    // A slot holds one object, so the tweezers never drop a removed one on top of it.
    if (engine::Transform* slot = tray ? tray->GetEmptySlot() : nullptr) {
      object->SetParent(slot, false);
      // Parenting without keeping the world position and then zeroing the local one puts the
      // object exactly on the slot.
      object->SetLocalPosition(engine::Vec3(0.0f));
    }
    object->Owner().SetActive(true);
  }
}

void PlacementLayout::OpenPatient(const Fruit& fruit) {
  if (engine::SkinnedMeshRenderer* body = fruit.fruitSkinnedMesh.Get()) body->SetBlendShapeWeight(0, 100.0f);
}

bool PlacementLayout::FetchNext(std::vector<engine::Ref<engine::Transform>>& objects,
                                OperationTools::TweezersController* tweezers) {
  if (objects.empty()) return false;
  // With three objects the first two calls return true and the third, which empties the list,
  // returns false.
  objects.erase(objects.begin());
  if (objects.empty() || !objects.front() || !tweezers) return false;
  // This form of Init takes no spots, so those already filled stay out of the tweezers' list.
  tweezers->Init(OperationTools::TweezersController::EUseType::PlaceObjectGet, *objects.front());
  return true;
}

}  // namespace Orvanta

#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Orvanta {

class Fruit;
namespace OperationTools {
class TweezersController;
}

// What both placement phases share: the objects to set down wait in the waste tray before the
// tweezers arrive, and the patient is opened to take them.
class PlacementLayout {
 public:
  // Each object goes into an empty slot of the scene's tray, in order, and is shown; with no tray
  // (or no empty slot left) it stays where it is.
  static void LayOutInTray(const std::vector<engine::Ref<engine::Transform>>& objects);
  // Blend shape 0 of the patient's body to 100.
  static void OpenPatient(const Fruit& fruit);
  // After a set-down: the object set down leaves the front of the list and the tweezers go for
  // the next one. False when none is left (or no tweezers): the phase is over.
  static bool FetchNext(std::vector<engine::Ref<engine::Transform>>& objects,
                        OperationTools::TweezersController* tweezers);
};

}  // namespace Orvanta

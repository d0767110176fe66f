#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "game/level/Operation.h"
#include "game/operations/grasping/TweezersController.h"

namespace engine {
class VirtualCamera;
}

namespace Orvanta {

// The big-worm stage. A big worm pokes out of the patient; the tweezers close on it, the finger
// pulls it out (only forward motion counts, along the worm's own axis) and, once it is out, the
// view turns to the waste tray, which comes to the patient; the worm, wriggling in the tweezers,
// is carried to the tray and dropped there, which completes the stage. The tweezers' modes do the
// grabbing, the pull and the drop; the stage starts them and answers their events. In a level
// without the stage the worm is hidden.
class BigWorm : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::BigWorm;
  static constexpr float PAUSE = 1.0f;  // the tweezers' flight in

  using EUseType = OperationTools::TweezersController::EUseType;

  engine::Ref<engine::Transform> bigWorm;  // authored: carries a BigWormController and an animator
  EUseType useType = EUseType::BigWormHold;
  bool wasteTrayShouldReturn = false;
  engine::Ref<engine::VirtualCamera> wormPlacementCamera;  // authored: the view once the worm is out

  // Handlers of the tweezers' events.
  void OnTouchBegan();
  void OnTouchEnded();
  void OnRemoveComplete();
  void PlacementComplete();

  bool IsWormOut() const { return wormOut; }

  void CheckOperationState(const std::vector<EOperationType>& operationTypes) override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void ShowWorm();
  void ListenToTweezers();
  void StopListeningToTweezers();

  engine::Ref<OperationTools::TweezersController> tweezers;
  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
  bool wormOut = false;
};

}  // namespace Orvanta

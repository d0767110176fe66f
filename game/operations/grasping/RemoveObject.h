#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/level/Operation.h"
#include "game/operations/grasping/TweezersController.h"

namespace engine {
class Transform;
}

namespace Orvanta {

// The removal stage: foreign objects stuck in the patient are picked out one by one with the
// tweezers and dropped into the waste tray. With placement objects it goes on, after the last
// removal, to a placement phase: the objects waiting in the tray are fetched one by one and set on
// free spots of the opened patient. The stage completes when the tweezers report the last removal
// (no placement phase) or the last set-down.
class RemoveObject : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::RemoveObject;
  using EUseType = OperationTools::TweezersController::EUseType;
  using SharedList = OperationTools::TweezersController::SharedList;

  // Authored. Each removable object lies on the removable layer with a collider and a HoldData;
  // the list is handed to the tweezers as it is, and they empty it as objects land in the tray.
  SharedList removableObjects = std::make_shared<OperationTools::TweezersController::TransformList>();
  // Authored: objects for the placement phase in fetch order (each with a HoldData), and the
  // spots they are set on (a spot's rotation is given to its object). Empty: no placement phase.
  std::vector<engine::Ref<engine::Transform>> placementObject;
  SharedList placementPosition = std::make_shared<OperationTools::TweezersController::TransformList>();
  // Or Baby: each object is found straight under the tweezers' tip, on the baby layer. Either way
  // the stage ends only once every object lies in the tray.
  EUseType useType = EUseType::RemoveObject;
  bool wasteTrayShouldReturn = false;  // the tray goes home when the stage completes

  bool IsPlacement() const { return isPlacement; }
  OperationTools::TweezersController* Tweezers() const { return tweezers.Get(); }

  void OnTouchBegin();
  void OnTouchEnded();
  void OnRemoveComplete();
  void OnPlacementComplete();

  // The things to pull out, and those to set in, are there only in a level that plays the stage.
  void CheckOperationState(const std::vector<EOperationType>& operationTypes) override;

  void OnDestroy() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void StartPlacement();
  void PutOnBabyLayer();
  void Listen(bool on);

  engine::Ref<OperationTools::TweezersController> tweezers;
  bool isPlacement = false;
  bool listening = false;
};

}  // namespace Orvanta

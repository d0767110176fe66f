#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/level/Operation.h"
#include "game/operations/grasping/TweezersController.h"

namespace engine {
class Transform;
}

namespace Orvanta {

// The placement stage: objects waiting in the waste tray are fetched one by one with the tweezers
// and set down on marked spots of the opened patient. Any free spot takes an object, a spot is
// taken only once, and the spot's rotation decides how the object lies. Complete once the last
// object is set down; the tray then goes home.
class PlaceObject : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::PlaceObject;
  using EUseType = OperationTools::TweezersController::EUseType;
  using SharedList = OperationTools::TweezersController::SharedList;

  // Authored: the objects in fetch order (each with a HoldData), at least one; the spots, at
  // least as many as the objects.
  std::vector<engine::Ref<engine::Transform>> placementObject;
  SharedList placementPosition = std::make_shared<OperationTools::TweezersController::TransformList>();

  bool IsSet() const { return isSet; }
  OperationTools::TweezersController* Tweezers() const { return tweezers.Get(); }

  void OnTouchBegin();
  void OnTouchEnded();
  void OnPlacementComplete();

  void OnDestroy() override;

 protected:
  SRules Rules() const override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void Listen(bool on);

  engine::Ref<OperationTools::TweezersController> tweezers;
  bool isSet = false;  // the objects have been laid out in the tray
  bool listening = false;
};

}  // namespace Orvanta

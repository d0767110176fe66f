#pragma once
#include "engine/core/Ref.h"
#include "game/level/Operation.h"

namespace engine {
class Transform;
}

class ScissorsController;

namespace Orvanta {

namespace OperationTools {
class TweezersController;
}

// The birth stage: the tweezers find the baby inside the opened patient and draw it out to the
// cutting spot, still tied by its cord; then the scissors come in and the finger steers them to the
// cord. Once it is cut the baby moves to its place beside the patient and the stage is complete.
// The cord is cut only once the baby is held, and the stage completes once.
class Birth : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Birth;
  static constexpr float TO_CUT_TIME = 0.3f;
  static constexpr float TO_END_TIME = 0.8f;

  // Authored: the baby inside the patient, where it is held while the cord is cut, where it ends
  // (position only), and the cord the scissors aim at.
  engine::Ref<engine::Transform> babyTransform;
  engine::Ref<engine::Transform> babyCutTransform;
  engine::Ref<engine::Transform> babyEndTransform;
  engine::Ref<engine::Transform> cord;

  void OnHoldBaby();
  void OnCutCord();

  bool IsBabyHeld() const { return babyHeld; }
  OperationTools::TweezersController* Tweezers() const { return tweezers.Get(); }
  ::ScissorsController* Scissors() const { return scissors.Get(); }

  void OnDisable() override;
  void OnDestroy() override;

 protected:
  SRules Rules() const override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void Listen(bool on);
  void BringScissors();

  engine::Ref<OperationTools::TweezersController> tweezers;
  engine::Ref<::ScissorsController> scissors;
  bool listening = false;
  bool babyHeld = false;
  bool cordCut = false;
};

}  // namespace Orvanta

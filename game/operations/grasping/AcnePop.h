#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "game/level/Level.h"
#include "game/level/Operation.h"

class AcneHandController;

namespace Orvanta {

class Acne;

// The pimple stage. The pimple pulses while it waits; the player slides the hand over the skin
// toward it. Once the finger has touched down, the pimple swells as the hand closes in (its
// resting scale at SQUEEZE_START from it, full size at SQUEEZE_FULL or nearer) and at full size it
// pops: the burst, a pop and a heavy pulse, and the stage completes a second later. A second,
// static hand holds the patient meanwhile. The pimple shows only in levels that have the stage.
// The stage raises no OnOperationStart.
class AcnePop : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::AcnePop;
  static constexpr float SQUEEZE_START = 0.1f;
  static constexpr float SQUEEZE_FULL = 0.05f;
  static constexpr float MIN_HAPTIC_INTERVAL = 0.02f;
  static constexpr float COMPLETE_DELAY = 1.0f;

  engine::Ref<engine::Transform> acneT;  // the pimple, carrying the Acne component
  engine::Ref<engine::SceneObject> staticHand;
  float acneStartScale = 0.4f;

  void CheckOperationState(const std::vector<EOperationType>& operationTypes) override;
  void OnlevelLoaded(const Level& levelData, int levelNumber, bool isVIP);
  void OnTouchBegan();
  void OnSqueeze(float fingerDist);
  void CompleteDelay();

  Acne* GetAcne() const;
  AcneHandController* HandController() const { return handController.Get(); }
  bool HasPopped() const { return popped; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void ShowAcne(const std::vector<EOperationType>& stages);
  void StartWaiting();
  void Pop();
  void ListenToHand();
  void StopListeningToHand();

  engine::Ref<AcneHandController> handController;
  float lastHapticTime = -1e9f;
  bool popped = false;
  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
  bool listensForLevelLoad = false;
  engine::RoutineHandle completeTimer;
};

}  // namespace Orvanta

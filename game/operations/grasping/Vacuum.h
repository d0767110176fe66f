#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "game/level/Operation.h"

namespace Orvanta {

namespace OperationTools {
class VacuumController;
}

// The vacuum stage. The patient lies open with little worms inside; the player lowers the vacuum's
// nozzle with a finger and steers it over the patient, and every worm it touches is sucked in: it
// slides into the tube while it shrinks, then is gone. The stage is complete when the last worm is.
// The worms show only in levels that play the stage.
class Vacuum : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Vacuum;
  static constexpr float SUCKED_SCALE = 0.3f;
  static constexpr float SUCK_TIME = 0.5f;
  static constexpr float HINT_TIME = 1.0f;  // the drag hint stays this long after a touch
  static constexpr float APPEAR_TIME = 0.3f;

  // Authored: the worms, each with a collider, the tag VacuumController::VACUUM_TAG and a Worm.
  std::vector<engine::Ref<engine::SceneObject>> vacuumObjects;
  // Authored: where the vacuum hovers in front of the patient while the stage plays.
  engine::Ref<engine::Transform> toolHover;

  // Handlers of the vacuum's events.
  void OnTouchBegin();
  void OnTouchEnded();
  void CloseTutorial();
  // Called by the vacuum for each tagged object it catches; `path` is its tube.
  void CheckObject(engine::SceneObject& object, const std::vector<engine::Ref<engine::Transform>>& path);

  // Worms caught and still shrinking: they count, but are not gone yet.
  int SuckingCount() const { return static_cast<int>(sucking.size()); }

  void CheckOperationState(const std::vector<EOperationType>& operationTypes) override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void OpenPatient(Fruit& fruit);
  void ShowWorms();
  void ListenToVacuum();
  void StopListeningToVacuum();
  void Remove(engine::SceneObject& object);
  bool IsLeft(const engine::SceneObject& object) const;
  bool IsSucking(const engine::SceneObject& object) const;

  engine::Ref<OperationTools::VacuumController> vacuum;
  std::vector<engine::Ref<engine::SceneObject>> sucking;
  engine::RoutineHandle hintCloser;
  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
};

}  // namespace Orvanta

#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/level/Operation.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace Orvanta {

namespace OperationTools {
class ShaverController;
}

// The shaving stage: the shaver rides over the patient's skin and every hair group it touches
// falls away. When at most 15 % of the groups are left the rest go at once and the stage is
// complete. The hair only grows on patients whose level shaves them.
class Shave : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Shave;
  static constexpr float LEFT_WHEN_DONE = 0.15f;  // of the hair groups

  engine::Ref<engine::MeshRenderer> shaveLimitMesh;          // its world bounds hold the shaver, in x and z
  std::vector<engine::Ref<engine::SceneObject>> hairGroups;  // each with a renderer and a trigger collider
  std::string particlePrefab;                                // the hair bits thrown off the shaver's head
  engine::Ref<engine::SceneObject> shaveAreaCircle;          // optional: outlines where to shave

  // Handlers of the shaver's events.
  void OnTouchBegin();
  void OnTouchEnded();
  // The shaver took this group. A group of the stage vanishes and is counted; any other object
  // is only hidden.
  void CheckHairGroup(engine::SceneObject& hair);

  int HairNumber() const { return hairNumber; }
  int HairLeft() const;  // groups still shown
  OperationTools::ShaverController* GetShaver() const { return shaver.Get(); }

  // A level that does not shave shows no hair.
  void CheckOperationState(const std::vector<EOperationType>& operationTypes) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  bool IsDone() const;
  void SetCircleShown(bool shown);
  void HookShaver(bool on);

  engine::Ref<OperationTools::ShaverController> shaver;
  int hairNumber = 0;
  bool wantsShaver = false;
  bool hookedShaver = false;
};

}  // namespace Orvanta

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Orvanta {

// Makes the patient jump for joy when the level is complete: the handler's object takes the
// patient's place, the patient becomes its child, and the jump animation of the handler's object
// carries the patient along. The jump is authored relative to the object's parent when it has one
// (the parent then takes the patient's place). The level manager shows the object just before and
// hides it when the next level loads.
class FruitJumpHandler : public engine::Component {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> exampleGO;  // authored; not used by the jump
  engine::Ref<engine::Transform> bone;                 // authored; not used by the jump

  void SetFruit(engine::Transform& fruit);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Animator* FindAnimator();

  engine::Ref<engine::Animator> animator;
};

}  // namespace Orvanta

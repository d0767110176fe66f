#include "game/level/FruitJumpHandler.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/level/LevelManager.h"

namespace Orvanta {

void FruitJumpHandler::Awake() {
  if (engine::Animator* found = FindAnimator()) found->SetEnabled(false);
  LevelManager::OnFruitJump.Add(this, &FruitJumpHandler::SetFruit);
}

void FruitJumpHandler::OnDestroy() { LevelManager::OnFruitJump.Remove(this, &FruitJumpHandler::SetFruit); }

engine::Animator* FruitJumpHandler::FindAnimator() {
  if (!animator) animator = gameObject.GetComponent<engine::Animator>();
  return animator.Get();
}

void FruitJumpHandler::SetFruit(engine::Transform& fruit) {
  // The jump is authored on this object's local pose. Under a parent, the parent is put where the
  // patient stands, so that the jump starts from the patient wherever it stands.
  if (engine::Transform* anchor = transform.Parent()) {
    anchor->SetPositionAndRotation(fruit.Position(), fruit.Rotation());
    transform.SetLocalPosition(engine::Vec3(0.0f));
    transform.SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    transform.SetPositionAndRotation(fruit.Position(), fruit.Rotation());
  }
  fruit.SetParent(&transform);
  engine::Animator* jump = FindAnimator();
  if (!jump) return;
  jump->SetEnabled(true);
  // A switched-off animator only freezes: without a restart the second level would keep the
  // pose where the first jump ended.
  if (const engine::AnimatorController* controller = jump->Controller(); controller && !controller->States().empty())
    jump->Play(controller->States()[static_cast<size_t>(controller->DefaultState())].name, 0.0f);
}

}  // namespace Orvanta

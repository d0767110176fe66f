#pragma once
#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"

namespace content {

// The level-end jump: an anchor "LevelEndJump" and below it the object that carries the patient,
// with the jump handler and a looping hop (crouch, leap, squash on landing, a wiggle each way)
// authored on its local pose. Build returns the anchor, the level manager's jump object.
class FruitJumpBuilder {
 public:
  static constexpr const char* PREFAB = "LevelProps/FruitJump";
  static constexpr const char* JUMP_STATE = "Jump";
  static constexpr float HOP_HEIGHT = 0.45f;
  static constexpr float HOP_PERIOD = 0.9f;  // seconds per hop; the loop holds two, one wiggle each way

  static std::shared_ptr<const engine::AnimatorController> JumpController();
  static engine::SceneObject& Build(engine::World& world);
  static void Register(engine::World& world);
};

}  // namespace content

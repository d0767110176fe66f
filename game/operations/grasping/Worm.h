#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}

namespace Orvanta::OperationTools {

// A little worm inside the patient for the vacuum stage. It wriggles with its own speed and on its
// own side, starting at a random moment so that no two worms move in step; once sucked in it
// travels along the vacuum's tube.
class Worm : public engine::Component {
 public:
  static constexpr const char* ANIM_SPEED = "AnimSpeed";
  static constexpr const char* MIRROR = "Mirror";
  static constexpr float MIN_ANIM_SPEED = 0.9f;
  static constexpr float MAX_ANIM_SPEED = 1.1f;
  static constexpr float MAX_START_DELAY = 1.0f;  // seconds
  static constexpr float MOVE_SPEED = 1.0f;       // world units per second along the tube
  static constexpr float REACHED = 0.01f;         // closer than this to a tube point is there

  // Follows `path` (world points, from the nozzle inward) from the point it is approaching.
  void Move(std::vector<engine::Ref<engine::Transform>> path);
  void StartAnimation();

  bool CanMove() const { return canMove; }
  int PathIndex() const { return pathIndex; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine StartAfter(float seconds);

  std::vector<engine::Ref<engine::Transform>> movePath;
  bool canMove = false;
  engine::Ref<engine::Animator> animator;
  int pathIndex = 0;
};

}  // namespace Orvanta::OperationTools

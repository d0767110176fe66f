/*
 * Takes a worm through two separate phases, an idle wriggle played by the animator and a walk
 * along a tube. Awake holds the animator off until the routine begun in Start switches it on after
 * its random wait. Move hands over the path, which Update then works through frame by frame with
 * `canMove` and `pathIndex` as its memory.
 */
#include "game/operations/grasping/Worm.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Orvanta::OperationTools {

void Worm::Awake() {
  animator = gameObject.GetComponent<engine::Animator>();
  if (engine::Animator* own = animator.Get()) own->SetEnabled(false);
}

void Worm::Start() {
  if (animator) StartRoutine(StartAfter(engine::Random::Range(0.0f, MAX_START_DELAY)));
}

engine::Routine Worm::StartAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  StartAnimation();
}

void Worm::StartAnimation() {
  engine::Animator* own = animator.Get();
  if (!own) return;
  own->SetEnabled(true);
  own->SetFloat(ANIM_SPEED, engine::Random::Range(MIN_ANIM_SPEED, MAX_ANIM_SPEED));
  own->SetBool(MIRROR, engine::Random::Range(0, 2) == 1);
}

void Worm::Move(std::vector<engine::Ref<engine::Transform>> path) {
  movePath = std::move(path);
  canMove = true;
}

void Worm::Update() {
  if (!canMove) return;
  // A tube without points, or one run to its end, leaves the worm where it is.
  if (pathIndex >= static_cast<int>(movePath.size())) {
    canMove = false;
    return;
  }
  const engine::Transform* point = movePath[static_cast<size_t>(pathIndex)].Get();
  // A point that no longer exists is passed over at the cost of one frame without movement.
  if (!point) {
    ++pathIndex;
    return;
  }
  const engine::Vec3 target = point->Position();
  const float step = MOVE_SPEED * GetWorld().time.deltaTime;
  // At 0.02 s a frame the step is 0.02 units, and MoveTowards stops at the target instead of
  // overshooting.
  transform.SetPosition(engine::MoveTowards(transform.Position(), target, step));
  if (glm::distance(transform.Position(), target) < REACHED) {
    ++pathIndex;
    if (pathIndex >= static_cast<int>(movePath.size())) canMove = false;
  }
}

}  // namespace Orvanta::OperationTools

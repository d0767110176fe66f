#pragma once
#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace content {

// The big worm of the big-worm stage: a chubby row of segments along its own -y from the head at
// its origin, two big eyes on the head, a slow sway while it waits in the patient and a wild
// wriggle while the tweezers hold it (animator triggers "Waiting" and "Hold").
class BigWormBuilder {
 public:
  static constexpr int SEGMENTS = 9;

  struct Look {
    float length = 0.46f;
    float radius = 0.045f;
    engine::Color color{1.0f, 0.72f, 0.78f, 1.0f};
    float tweezerAngle = 7.0f;  // the jaws' half-opening round it
  };

  // The worm as child "BigWorm" of `parent`, its head at `position`, turned by `rotation` (parent space).
  static engine::SceneObject& Build(engine::SceneObject& parent, engine::Vec3 position, engine::Quat rotation,
                                    const Look& look);
  static std::shared_ptr<const engine::AnimatorController> Controller(const Look& look);
};

}  // namespace content

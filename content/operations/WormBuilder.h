#pragma once
#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace content {

// The little toy worm of the vacuum stage: a row of round segments along its +x, the head at +x
// with two big eyes, a wriggle that runs from head to tail (its speed taken from "AnimSpeed", its
// side from "Mirror"), a collider round its body and the tag the vacuum catches.
class WormBuilder {
 public:
  static constexpr int SEGMENTS = 6;
  static constexpr float LENGTH = 0.17f;   // head to tail, world units
  static constexpr float RADIUS = 0.024f;  // of the fattest segment

  // The worm as child `name` of `parent`, lying on the skin at `position` with its back along `up`
  // and its head toward `along` (both in the parent's space).
  static engine::SceneObject& Build(engine::SceneObject& parent, const char* name, engine::Vec3 position,
                                    engine::Vec3 up, engine::Vec3 along, engine::Color color);
  static std::shared_ptr<const engine::AnimatorController> Wriggle();
};

}  // namespace content

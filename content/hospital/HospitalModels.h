#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace content {

// The hospital's procedural props, each built under a parent as an object of its own. A model
// stands on its origin facing its forward (+z); wall props hang with their back on the origin.
// Colours live in the meshes, so one toon material serves a whole prop.
//   operatingTable  the starting station: a soft pad on a mint top, one pedestal, a pillow
//   plant           the starting decor: a terracotta pot of round leaves with two blossoms
//   chair           the starting furniture: a buttery waiting chair with a cushion
//   crate           a cardboard box (the unused pieces)
//   threeHandClock  a round wall clock (Clock3D) with children "HourHand", "MinuteHand", "SecondHand"
//   pendulumClock   a wall case (PendulumClock) with "HourHand", "MinuteHand" and a swinging "Pendulum"
// and the upgrade pieces of PieceModels.h.
// Clock hands turn about their local z, clockwise as seen from the front; at rotation 0 they point to twelve.
class HospitalModels {
 public:
  static const std::vector<std::string>& Names();
  static bool Has(std::string_view model);
  // Throws std::invalid_argument for an unknown model.
  static engine::SceneObject& Build(std::string_view model, engine::SceneObject& parent);

  static constexpr float TABLE_TOP = 0.86f;  // height of the operating table's pad
};

}  // namespace content

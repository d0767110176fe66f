#pragma once
#include "engine/core/SceneObject.h"

namespace content {

// Makes the vacuum's working model work: its controller, a trigger round the nozzle, the tube a
// sucked worm travels along, and the suction swirl shown while the nozzle is down.
class VacuumTool {
 public:
  static constexpr float NOZZLE_REACH = 0.07f;  // radius of the nozzle's pull
  static void Attach(engine::SceneObject& tool);
};

}  // namespace content

#pragma once
#include "engine/core/SceneObject.h"

namespace content {

// Makes the syringe's working model work: its controller, a trigger round the needle's point that
// meets the injection points, the plunger it pushes and its lean while it is steered.
class SyringeTool {
 public:
  static constexpr float NEEDLE_REACH = 0.05f;
  static constexpr float LEAN = -18.0f;  // degrees: the barrel leans toward the camera
  static void Attach(engine::SceneObject& tool);
};

}  // namespace content

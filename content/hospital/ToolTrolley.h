#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace content {

// The trolley the tool set rests on beside the operating table: a shallow steel tray with a low rim
// on a white frame with a shelf and four wheels, standing on the floor at `floorY`. It is measured
// to the tool manager's tools where they rest: the tray spans them with a margin and its floor is
// at the height most of them rest at (a hanging hose or cable goes over the rim). Built under
// `toolTray` as "ToolTrolley"; must run after the tools are built.
class ToolTrolley {
 public:
  static constexpr float MARGIN = 0.07f;       // tray beyond the tools on every side
  static constexpr float RIM_HEIGHT = 0.035f;  // a shallow tray: the tools show above its rim

  static engine::SceneObject& Build(engine::World& world, engine::SceneObject& toolTray, float floorY);
};

}  // namespace content

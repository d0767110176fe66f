#pragma once
#include "engine/core/World.h"

namespace content {

// Registers the prefabs of the props round the operating table: the waste tray, the level-end
// jump, the celebration particles and the scene-change flash.
class LevelProps {
 public:
  static void Register(engine::World& world);
};

}  // namespace content

#pragma once
#include "engine/core/World.h"

namespace content {

// Builds the game's one scene: the hospital with its operating station, the game camera and the
// operating table's views, the level manager with its patients and props, the sound player, the
// tools and the screens around a level. The level flow then runs on its own from the first frame.
class GameScene {
 public:
  static void Build(engine::World& world);
};

}  // namespace content

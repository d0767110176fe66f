#pragma once
#include "engine/core/World.h"

namespace content {

// The scene shown until the game's own scenes exist.
class DemoScene {
 public:
  static void Build(engine::World& world);
};

}  // namespace content

#pragma once
#include "engine/core/World.h"

namespace content {

// The flash between the hospital and a level: a canvas above every screen holding one
// full-screen fade, warm white, that never takes a tap.
class SceneChangeFadeBuilder {
 public:
  static constexpr const char* PREFAB = "LevelProps/SceneChangeFade";
  static constexpr int SORTING_ORDER = 900;

  static engine::SceneObject& Build(engine::World& world);
  static void Register(engine::World& world);
};

}  // namespace content

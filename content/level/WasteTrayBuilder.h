#pragma once
#include "engine/core/World.h"

namespace content {

// The waste tray beside the operating table: a shallow steel dish with a mint mat and a row of
// round wells, the drop slots, handed out front row first from the patient's side.
class WasteTrayBuilder {
 public:
  static constexpr const char* PREFAB = "LevelProps/WasteTray";
  static constexpr int COLUMNS = 4;
  static constexpr int ROWS = 2;
  static constexpr int SLOT_COUNT = COLUMNS * ROWS;
  static constexpr float WIDTH = 0.8f;  // along x, towards the patient
  static constexpr float DEPTH = 0.5f;  // along z

  // Built at the tray's start place, away from the patient.
  static engine::SceneObject& Build(engine::World& world);
  static void Register(engine::World& world);
};

}  // namespace content

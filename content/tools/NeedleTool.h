#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"

namespace content {

// The stitching stage's needle, from assets/tools/Needle.json: a curved needle standing on its
// tip (the origin), bulging to +x with its eye at the top, its rest pose beside the tool tray and
// the pose it works in over the patient.
class NeedleTool {
 public:
  static constexpr int ARC_POINTS = 16;

  // The needle's arc of `radius`, `thickness` thick, tapering to its point.
  static engine::Mesh NeedleMesh(float radius, float thickness, engine::Color color);
  // Builds the needle with its StitchNeedle under `tray` (or at the top of the scene).
  static engine::SceneObject& Build(engine::World& world, engine::SceneObject* tray);
};

}  // namespace content

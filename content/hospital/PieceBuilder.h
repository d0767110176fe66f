#pragma once
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/resources/JsonReader.h"

namespace content {

// Builds "Upgrades/<Kind>/<Kind><Id>" under the hospital from the descriptor's "pieces":
//   {"Station" | "Decor" | "Furniture": [{id, position, yaw?, model?, entrance?, replaces?, camera?}]}
//   id        -1 (never used) or 0 to 22, each at most once per kind
//   model     a hospital model; a place without one still waits for its piece
//   entrance  {type: "drop" | "scale", duration, delay, yOffset (drop), startScale, targetScale (scale)};
//             by default a drop from 2.5 above over 0.55 s
//   replaces  ["Furniture0", ...]: pieces whose models shrink away when this one comes in
//   camera    {distance, height, focus}: the piece's close-up, placed between the hospital view at
//             `viewFrom` and the piece, `distance` from the piece and `height` above it, looking
//             at the point `focus` above the piece's place
class PieceBuilder {
 public:
  static void Build(const engine::JsonReader& pieces, engine::SceneObject& root, engine::Vec3 viewFrom);
};

}  // namespace content

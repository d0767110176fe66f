#pragma once
#include <array>
#include <string_view>

#include "content/patients/SurfaceDecal.h"
#include "engine/render/Mesh.h"

namespace content {

// The mouth: a dark opening laid on the skin whose base is a closed little smile, and the inside of
// the mouth (tongue and upper teeth) drawn over it. Both meshes carry the same blend shapes, in this
// order: "Sad", "Happy" and "Surprised" (the expressions' shapes 0, 1 and 2), then "Wide", "Wavy" and
// "Small" for the face animations. The inside follows the opening when both get the same weights.
class MouthMesh {
 public:
  static constexpr std::array<std::string_view, 6> SHAPE_NAMES = {"Sad", "Happy", "Surprised", "Wide", "Wavy", "Small"};

  struct Colors {
    engine::Color mouth;
    engine::Color tongue;
    engine::Color teeth;
  };
  struct Meshes {
    engine::Mesh mouth;
    engine::Mesh inside;
  };

  // `decal` is centred on the mouth with a scale of half its width; vertices are made relative to
  // `origin` (the mouth object's position, which must have no rotation or scale of its own).
  static Meshes Build(const SurfaceDecal& decal, engine::Vec3 origin, const Colors& colors);
};

}  // namespace content

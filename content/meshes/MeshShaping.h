#pragma once
#include <functional>
#include <span>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace content {

// Blend shapes shaped from a mesh's own surface. Each helper returns the new shape's index; the
// normal deltas are measured from the moved surface, so lighting follows the shape.
class MeshShaping {
 public:
  // Delta of one vertex at full weight, from its base position and normal.
  using DeltaFunction = std::function<engine::Vec3(engine::Vec3 position, engine::Vec3 normal)>;

  // One delta per vertex.
  static int AddShapeFromDeltas(engine::Mesh& mesh, std::string name, std::span<const engine::Vec3> deltaPositions);
  static int AddShapeByFunction(engine::Mesh& mesh, std::string name, const DeltaFunction& delta);

  // A groove along start..end (two points on the surface): vertices within `width` of the line,
  // measured across the surface, sink by up to `depth` and part to either side, so the surface
  // opens along the line. It narrows to nothing at the ends.
  static int AddSlit(engine::Mesh& mesh, std::string name, engine::Vec3 start, engine::Vec3 end, float width,
                     float depth);
  // A bump of `height` along the normals at `center`, fading to nothing at `radius`.
  static int AddSwelling(engine::Mesh& mesh, std::string name, engine::Vec3 center, float radius, float height);
  // Vertices within `radius` of the polyline, measured across the surface, slide towards it;
  // strength 1 brings the nearest all the way. For a thread drawn tight or a wound closing.
  static int AddCollapse(engine::Mesh& mesh, std::string name, std::span<const engine::Vec3> path, float radius,
                         float strength = 1.0f);
};

}  // namespace content

#pragma once
#include <span>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace content {

// Meshes the tools need beyond the primitive set: flat shapes with an outline, such as blades.
class ToolMeshes {
 public:
  // A flat plate whose outline (xy plane, star-shaped around its centroid) is extruded along z.
  // `halfThickness` holds one value per outline point, so edges can be ground thinner than the
  // spine; the middle of the plate is `centreHalfThickness` thick on each side. Vertex colours run
  // from `color` in the middle to `edgeColor` on the thin points, a polished edge.
  static engine::Mesh Plate(std::span<const engine::Vec2> outline, std::span<const float> halfThickness,
                            float centreHalfThickness, engine::Color color = engine::Color(1.0f),
                            engine::Color edgeColor = engine::Color(1.0f));
  // A strip of `width` along `path` (at least two points), lifted by `lift` along each point's
  // normal. u runs 0..1 across; v runs from 1 at the first point to 0 at the last, by length.
  static engine::Mesh Strip(std::span<const engine::Vec3> path, std::span<const engine::Vec3> normals, float width,
                            float lift, engine::Color color = engine::Color(1.0f));
};

}  // namespace content

/*
 * Builds meshes from a flat outline or from a path. Both builders append vertices with finished
 * normals, uvs and colours, then hand their triangles to AddFacing, which picks the winding from
 * the wanted outward direction, so an outline may run either way round. Bounds are recalculated
 * last, once all vertices are in place.
 */
#include "content/tools/ToolMeshes.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshTypes.h"

namespace content {

namespace {

// Winds the triangle so that it faces `outward` (clockwise seen from the front).
void AddFacing(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  const Vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
  // A zero-area triangle has no facing, so it is dropped; its vertices stay in the mesh.
  if (glm::dot(n, n) <= 0.0f) return;
  if (glm::dot(n, outward) >= 0.0f) mesh.indices.insert(mesh.indices.end(), {a, b, c});
  else mesh.indices.insert(mesh.indices.end(), {a, c, b});
}

}  // namespace

Mesh ToolMeshes::Plate(std::span<const Vec2> outline, std::span<const float> halfThickness, float centreHalfThickness,
                       Color color, Color edgeColor) {
  if (outline.size() < 3 || halfThickness.size() != outline.size())
    throw std::invalid_argument("a plate needs three outline points and one thickness per point");
  Mesh mesh;
  mesh.name = "Plate";
  Vec2 centre(0.0f), lo(outline[0]), hi(outline[0]);
  for (const Vec2 p : outline) {
    centre += p;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // This is the mean of the points, not the centre of the area: points crowded on one side pull it
  // there. The fan starts here, so each outline point must be visible from it.
  centre /= static_cast<float>(outline.size());
  // The floor keeps the uv division finite when the outline has no width or no height.
  const Vec2 extent = glm::max(hi - lo, Vec2(1e-6f));
  const auto uvOf = [&](Vec2 p) { return (p - lo) / extent; };
  const size_t n = outline.size();

  // Both faces: a flat fan round the centre out to an inner ring, then a band out to the outline
  // that is bevelled wherever the outline is thinner (a ground edge catches the light apart).
  // Thin outline points are the ground edge.
  const auto colorAt = [&](Vec3 p) { return std::abs(p.z) < centreHalfThickness * 0.5f ? edgeColor : color; };
  // Each triangle gets three vertices of its own, so its normal is not shared and the bevel stays
  // a hard crease. With a centre half thickness of 0.004, a point at z 0.001 takes the edge
  // colour, while one at 0.002 still takes the main colour.
  const auto addFlat = [&](Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, float side) {
    Vec3 normal = glm::cross(b - a, c - a);
    // The cross product follows the outline's direction, so it is turned towards the face being
    // built.
    if (glm::dot(normal, Vec3(0, 0, side)) < 0.0f) normal = -normal;
    normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : Vec3(0, 0, side);
    const std::uint32_t ia = MeshFactory::AddVertex(mesh, a, normal, uvOf(ua), colorAt(a));
    const std::uint32_t ib = MeshFactory::AddVertex(mesh, b, normal, uvOf(ub), colorAt(b));
    const std::uint32_t ic = MeshFactory::AddVertex(mesh, c, normal, uvOf(uc), colorAt(c));
    AddFacing(mesh, ia, ib, ic, normal);
  };
  constexpr float INNER = 0.72f;  // how far out the flat middle reaches
  for (const float side : {-1.0f, 1.0f}) {
    const Vec3 middle(centre, side * centreHalfThickness);
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      // A point 0.10 from the centre puts its ring point at 0.072, still at full thickness; the
      // slope down to the edge lies in the remaining 0.028.
      const Vec2 innerI = centre + (outline[i] - centre) * INNER, innerJ = centre + (outline[j] - centre) * INNER;
      const Vec3 inI(innerI, side * centreHalfThickness), inJ(innerJ, side * centreHalfThickness);
      const Vec3 outI(outline[i], side * halfThickness[i]), outJ(outline[j], side * halfThickness[j]);
      addFlat(middle, inI, inJ, centre, innerI, innerJ, side);
      // The band's four corners need not lie in one plane when neighbouring thicknesses differ, so
      // each half gets its own normal.
      addFlat(inI, outI, outJ, innerI, outline[i], outline[j], side);
      addFlat(inI, outJ, inJ, innerI, outline[j], innerJ, side);
    }
  }
  // The rim: one flat quad per outline edge.
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Vec2 edge = outline[j] - outline[i];
    // The edge turned a quarter: (1, 0) gives (0, -1). It is flipped if it points towards the
    // centre.
    Vec2 out2(edge.y, -edge.x);
    if (glm::dot(out2, (outline[i] + outline[j]) * 0.5f - centre) < 0.0f) out2 = -out2;
    const Vec3 normal = glm::length(out2) > 0.0f ? Vec3(glm::normalize(out2), 0.0f) : Vec3(1, 0, 0);
    const std::uint32_t a =
        MeshFactory::AddVertex(mesh, Vec3(outline[i], -halfThickness[i]), normal, uvOf(outline[i]), color);
    const std::uint32_t b =
        MeshFactory::AddVertex(mesh, Vec3(outline[j], -halfThickness[j]), normal, uvOf(outline[j]), color);
    const std::uint32_t c =
        MeshFactory::AddVertex(mesh, Vec3(outline[j], halfThickness[j]), normal, uvOf(outline[j]), color);
    const std::uint32_t d =
        MeshFactory::AddVertex(mesh, Vec3(outline[i], halfThickness[i]), normal, uvOf(outline[i]), color);
    // Where a point's half thickness is zero, its lower and upper vertices coincide; AddFacing
    // then drops the collapsed triangle and the rim narrows to a point.
    AddFacing(mesh, a, b, c, normal);
    AddFacing(mesh, a, c, d, normal);
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh ToolMeshes::Strip(std::span<const Vec3> path, std::span<const Vec3> normals, float width, float lift,
                       Color color) {
  if (path.size() < 2 || (normals.size() != 1 && normals.size() != path.size()))
    throw std::invalid_argument("a strip needs two points and one normal, or one per point");
  Mesh mesh;
  mesh.name = "Strip";
  std::vector<float> along(path.size(), 0.0f);
  // Running length up to each point. Segments of 1 and 3 give 0, 1, 4, hence v of 1, 0.75, 0, so a
  // texture is not stretched by uneven spacing.
  for (size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
  const float length = std::max(along.back(), 1e-6f);
  for (size_t i = 0; i < path.size(); ++i) {
    const Vec3 normal = glm::normalize(normals.size() == 1 ? normals[0] : normals[i]);
    // Inner points use the direction from the previous to the next neighbour, which smooths
    // corners; the two ends use their single segment.
    const Vec3 tangent = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
    Vec3 side = glm::cross(normal, tangent);
    // Without a usable sideways direction, as when the path runs along the normal, x stands in.
    side = glm::length(side) > 0.0f ? glm::normalize(side) : Vec3(1, 0, 0);
    const Vec3 centre = path[i] + normal * lift;
    const float v = 1.0f - along[i] / length;
    MeshFactory::AddVertex(mesh, centre - side * (width * 0.5f), normal, Vec2(0.0f, v), color);
    MeshFactory::AddVertex(mesh, centre + side * (width * 0.5f), normal, Vec2(1.0f, v), color);
  }
  for (std::uint32_t i = 0; i + 1 < path.size(); ++i) {
    // Each path point added two vertices, so segment 1 uses 2, 3, 4 and 5.
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    const Vec3 normal = mesh.normals[a];
    AddFacing(mesh, a, b, d, normal);
    AddFacing(mesh, a, d, c, normal);
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace content

#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace content {

struct SurfaceHit {
  engine::Vec3 point{0.0f};
  engine::Vec3 normal{0.0f, 1.0f, 0.0f};  // the mesh's vertex normals, interpolated
  int triangle = -1;
  engine::Vec3 barycentric{0.0f};  // weights of the triangle's three corners
  float distance = 0.0f;
};

// Ray casts against a mesh's base triangles (both faces), so that faces, cuts and arms can be laid
// on a body of any shape. Keeps its own copy of the triangles.
class SurfaceProjector {
 public:
  // Only the first `triangleCount` triangles take part (all when negative).
  explicit SurfaceProjector(const engine::Mesh& mesh, int triangleCount = -1);

  std::optional<SurfaceHit> Raycast(engine::Vec3 origin, engine::Vec3 direction) const;
  // The surface seen from the front (from -z) at x, y.
  std::optional<SurfaceHit> Front(engine::Vec2 xy) const;
  // The surface seen from the side (+x when side > 0, -x otherwise) at height y and depth z.
  std::optional<SurfaceHit> Side(float side, float y, float z) const;
  // The surface under a point that lies near it, looking along -normal.
  std::optional<SurfaceHit> Under(engine::Vec3 point, engine::Vec3 normal) const;

  // The vertex at corner 0, 1 or 2 of a triangle.
  std::uint32_t CornerIndex(int triangle, int corner) const;
  engine::Vec3 Min() const { return min_; }
  engine::Vec3 Max() const { return max_; }

 private:
  struct Node {
    engine::Vec3 min, max;
    int first = 0, count = 0;  // a leaf's triangles in order_
    int left = -1, right = -1;
  };
  struct Boxes {
    std::vector<engine::Vec3> min, max;  // per triangle
    struct Item {
      engine::Vec3 centroid;
      int triangle;
    };
    std::vector<Item> items;  // the triangles in the order the tree is being split into
  };
  int BuildNode(int first, int count, Boxes& boxes);
  bool HitTriangle(int t, engine::Vec3 origin, engine::Vec3 direction, float& distance, engine::Vec3& bary) const;

  std::vector<engine::Vec3> positions_;
  std::vector<engine::Vec3> normals_;
  std::vector<std::uint32_t> indices_;
  std::vector<int> order_;
  std::vector<Node> nodes_;
  engine::Vec3 min_{0.0f}, max_{0.0f};
};

}  // namespace content

#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// Vertex deltas at full weight (100), kept only for the vertices the shape moves.
struct BlendShape {
  std::string name;
  std::vector<std::uint32_t> vertices;  // ascending
  std::vector<Vec3> deltaPositions;     // one per entry of `vertices`
  std::vector<Vec3> deltaNormals;       // one per entry of `vertices`, or empty
};

// Triangles wind clockwise seen from their front (left-handed), so cross(b - a, c - a) points out.
// The renderer uploads the mesh again whenever `version` changes; call MarkChanged after editing
// the vertex arrays by hand.
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;  // three per triangle
  Bounds bounds;
  std::uint64_t version = 1;

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  void MarkChanged() { ++version; }

  // Face normals averaged at each vertex. Copies of a vertex at the same position (UV seams,
  // poles) share one normal when their faces agree within 60 degrees, directly or through other
  // copies: seams stay smooth, real edges stay hard.
  void RecalculateNormals();
  void RecalculateBounds();

  // Adds or replaces the shape of that name; the dense arrays hold one delta per vertex and only
  // non-zero entries are kept. Returns the shape's index.
  int AddBlendShape(std::string shapeName, std::span<const Vec3> deltaPositions,
                    std::span<const Vec3> deltaNormals = {});
  int AddBlendShape(BlendShape shape);
  int BlendShapeIndex(std::string_view shapeName) const;  // -1 when missing
  int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  const BlendShape& GetBlendShape(int index) const { return blendShapes[static_cast<std::size_t>(index)]; }
  void ClearBlendShapes();

  // Base vertices plus every shape whose weight (0..100, missing entries are 0) is non-zero.
  // Blended normals are renormalised.
  void Blend(std::span<const float> weights0to100, std::vector<Vec3>& outPositions,
             std::vector<Vec3>& outNormals) const;

 private:
  std::vector<BlendShape> blendShapes;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

// A triangle list with its bounding-volume tree, built once and shared by any number of mesh
// colliders (copies of one prefab, say). Three indices per triangle; an index past the last vertex
// makes its triangle empty, so triangle numbers still match the source. A big mesh's tree is built
// on a worker thread while the caller goes on (a patient's body takes a few tens of milliseconds);
// the first use of Shape() waits for it. The tree is the same whichever thread builds it.
class CollisionMesh {
 public:
  static std::shared_ptr<const CollisionMesh> Create(std::span<const Vec3> positions,
                                                     std::span<const std::uint32_t> indices);
  CollisionMesh(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);
  ~CollisionMesh();
  CollisionMesh(const CollisionMesh&) = delete;
  CollisionMesh& operator=(const CollisionMesh&) = delete;

  std::size_t TriangleCount() const { return indices_.size() / 3; }
  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<int>& Indices() const { return indices_; }

  btBvhTriangleMeshShape* Shape() const;  // null when there are no triangles

 private:
  std::vector<Vec3> positions_;
  std::vector<int> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
  std::shared_future<void> tree_;  // the big tree in the making
};

}  // namespace engine

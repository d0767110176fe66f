/*
 * Holds a private copy of a triangle mesh and the Bullet tree built over it. Small meshes build
 * the tree in the constructor, larger ones in a task that Shape and the destructor wait for.
 */
#include "engine/physics/CollisionMesh.h"

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
constexpr std::size_t BACKGROUND_TRIANGLES = 4096;  // smaller trees cost less than a thread
}  // namespace

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::span<const Vec3> positions,
                                                           std::span<const std::uint32_t> indices) {
  return std::make_shared<const CollisionMesh>(positions, indices);
}

CollisionMesh::CollisionMesh(std::span<const Vec3> positions, std::span<const std::uint32_t> indices)
    : positions_(positions.begin(), positions.end()) {
  // Indices left over after the last full triangle are dropped.
  const std::size_t triangles = indices.size() / 3;
  indices_.reserve(triangles * 3);
  for (std::size_t i = 0; i < triangles * 3; i += 3) {
    const bool valid =
        indices[i] < positions_.size() && indices[i + 1] < positions_.size() && indices[i + 2] < positions_.size();
    // A triangle with an index out of range collapses to vertex 0 rather than being removed, so
    // later triangles keep their numbers.
    for (std::size_t k = 0; k < 3; ++k) indices_.push_back(valid ? static_cast<int>(indices[i + k]) : 0);
  }
  if (indices_.empty() || positions_.empty()) return;
  static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "Bullet reads the positions in place");
  // Bullet keeps pointers into both vectors, so neither may be resized afterwards.
  arrays_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(TriangleCount()), indices_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(positions_.size()), const_cast<btScalar*>(&positions_[0].x), static_cast<int>(sizeof(Vec3)));
  if (TriangleCount() < BACKGROUND_TRIANGLES) {
    shape_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
    return;
  }
  // Where no thread can be started the tree is built at the first use instead.
  tree_ = std::async(std::launch::async | std::launch::deferred, [this] {
            shape_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
          }).share();
}

CollisionMesh::~CollisionMesh() {
  // The task writes to this object, so it must finish before the members go away.
  if (tree_.valid()) tree_.wait();
}

btBvhTriangleMeshShape* CollisionMesh::Shape() const {
  // Waiting also runs a deferred build. A mesh without triangles has no task and returns null.
  if (tree_.valid()) tree_.wait();
  return shape_.get();
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

// A triangle mesh (its base shape; blend shapes do not move it), placed with the transform's
// position, rotation and lossy scale. Queries hit the front of its triangles only, unless the
// physics world's queriesHitBackfaces is set. Two mesh colliders never touch each other.
class MeshCollider : public Collider {
 public:
  void SetTriangles(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);
  void SetCollisionMesh(std::shared_ptr<const CollisionMesh> mesh);
  const std::shared_ptr<const CollisionMesh>& GetCollisionMesh() const { return mesh_; }

 private:
  Placement Place(Vec3 position, Quat rotation, Vec3 lossyScale) override;
  std::unique_ptr<btCollisionShape> CreateShape() override;
  bool Cast(const CastQuery& query, CastHit& hit) const override;

  std::shared_ptr<const CollisionMesh> mesh_;
  std::shared_ptr<const CollisionMesh> placedMesh_;  // the one the Bullet shape and the queries use
  Vec3 position_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale_{1.0f};
};

}  // namespace engine

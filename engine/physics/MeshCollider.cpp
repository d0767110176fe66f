/*
 * Casts rays and spheres against a placed triangle mesh: the mesh's tree is walked in mesh space
 * to pick candidate triangles, and each candidate is tested in world space, so distances come out
 * in world units. SetCollisionMesh only stores the mesh and marks the shape changed. CreateShape
 * then takes that mesh into use, and Cast reads it together with the pose last saved by Place, so
 * a new mesh is not hit until the shape is rebuilt.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <utility>

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {

// Casts against the triangles the tree hands over, each placed in the world first.
class TriangleCaster : public btTriangleCallback {
 public:
  TriangleCaster(const CastQuery& query, Vec3 position, Quat rotation, Vec3 scale)
      : query_(query),
        position_(position),
        rotation_(rotation),
        scale_(scale),
        mirrored_(scale.x * scale.y * scale.z < 0.0f) {}

  void processTriangle(btVector3* triangle, int /*partId*/, int triangleIndex) override {
    Vec3 corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = position_ + rotation_ * (scale_ * FromBullet(triangle[i]));
    if (mirrored_) std::swap(corners[1], corners[2]);  // a mirror turns the winding; keep the front outside
    CastQuery query = query_;
    // Once something is hit, farther triangles fail on distance alone.
    if (found) query.maxDistance = best.distance;
    CastHit hit;
    if (CastTriangle(query, corners[0], corners[1], corners[2], hit, touching) &&
        (!found || hit.distance < best.distance)) {
      best = hit;
      best.triangleIndex = triangleIndex;
      found = true;
    }
  }

  bool found = false;
  // Set when the sphere starts within its radius of a tested triangle. It is not cleared between
  // triangles, so one such contact makes the whole Cast report nothing.
  bool touching = false;
  CastHit best;

 private:
  const CastQuery& query_;
  const Vec3 position_;
  const Quat rotation_;
  const Vec3 scale_;
  const bool mirrored_;
};

}  // namespace

void MeshCollider::SetTriangles(std::span<const Vec3> positions, std::span<const std::uint32_t> indices) {
  SetCollisionMesh(CollisionMesh::Create(positions, indices));
}

void MeshCollider::SetCollisionMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  MarkShapeChanged();
}

Collider::Placement MeshCollider::Place(Vec3 position, Quat rotation, Vec3 lossyScale) {
  position_ = position;
  rotation_ = rotation;
  scale_ = lossyScale;
  return {position, rotation};
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape() {
  // The second reference keeps the triangles alive for the Bullet shape, which only points at
  // them, after mesh_ is replaced.
  placedMesh_ = mesh_;
  if (!placedMesh_ || !placedMesh_->Shape()) return nullptr;
  return std::make_unique<btScaledBvhTriangleMeshShape>(placedMesh_->Shape(), ToBullet(scale_));
}

bool MeshCollider::Cast(const CastQuery& query, CastHit& hit) const {
  if (!placedMesh_ || !placedMesh_->Shape()) return false;
  const Vec3 size = glm::abs(scale_);
  // Mapping into mesh space divides by the scale, so a mesh flattened on one axis is not hit at
  // all.
  if (std::min({size.x, size.y, size.z}) <= 0.0f) return false;
  // The tree lives in mesh space: walk it there, test the triangles in the world.
  const Quat toLocal = glm::conjugate(rotation_);
  // Undoes the placement in reverse order. With position x = 10, scale 2 and no rotation, world x
  // = 14 becomes 2.
  const auto local = [&](Vec3 p) { return ToBullet((toLocal * (p - position_)) / scale_); };
  const float reach = std::min(query.maxDistance, CAST_REACH);
  const btVector3 from = local(query.origin);
  const btVector3 to = local(query.origin + query.direction * reach);
  TriangleCaster caster(query, position_, rotation_, scale_);
  if (query.radius > 0.0f) {
    // In mesh space the sphere is stretched by the inverse scale, so its box differs per axis:
    // radius 0.5 at scale (1, 2, 4) gives half sizes 0.5, 0.25 and 0.125. The box only picks
    // candidates; the caster tests the true sphere.
    const Vec3 reachOfSphere = query.radius / size;
    placedMesh_->Shape()->performConvexcast(&caster, from, to, ToBullet(-reachOfSphere), ToBullet(reachOfSphere));
  } else {
    placedMesh_->Shape()->performRaycast(&caster, from, to);
  }
  // A sphere that starts on the mesh does not report it, as with the other shapes.
  if (!caster.found || caster.touching) return false;
  hit = caster.best;
  return true;
}

}  // namespace engine

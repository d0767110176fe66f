/*
 * Turns a local sphere into a world-space one for the physics shape and for exact casts. Place
 * caches the world centre and radius, and CreateShape and Cast read only those, so Place has to
 * run first.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {

void SphereCollider::SetCenter(Vec3 center) {
  center_ = center;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  MarkShapeChanged();
}

Collider::Placement SphereCollider::Place(Vec3 position, Quat rotation, Vec3 lossyScale) {
  const Vec3 s = glm::abs(lossyScale);
  worldCenter_ = position + rotation * (lossyScale * center_);
  // A radius of 0.5 under scale (1, -3, 2) becomes 1.5.
  worldRadius_ = radius_ * std::max({s.x, s.y, s.z});
  return {worldCenter_, rotation};
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape() {
  return std::make_unique<btSphereShape>(worldRadius_);
}

bool SphereCollider::Cast(const CastQuery& query, CastHit& hit) const {
  return CastSphereShape(query, worldCenter_, worldRadius_, hit);
}

}  // namespace engine

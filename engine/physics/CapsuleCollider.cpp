/*
 * Reduces the capsule to two world-space cap centres and a radius. Place computes them from the
 * local fields and the transform, and CreateShape and Cast work from the result, so Place comes
 * first.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {

void CapsuleCollider::SetCenter(Vec3 center) {
  center_ = center;
  MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // The axis indexes vector components in Place, so it has to stay within 0 to 2.
  direction_ = std::clamp(axis, 0, 2);
  MarkShapeChanged();
}

Collider::Placement CapsuleCollider::Place(Vec3 position, Quat rotation, Vec3 lossyScale) {
  const Vec3 s = glm::abs(lossyScale);
  const int across1 = (direction_ + 1) % 3, across2 = (direction_ + 2) % 3;
  // The cross-section stays round under uneven scale by taking the larger of the two sideways
  // factors.
  worldRadius_ = radius_ * std::max(s[across1], s[across2]);
  // Height 1 and radius 0.5 along y at scale (2, 1, 1) give radius 1 and length 2: both cap
  // centres meet and the capsule is a sphere.
  const float length = std::max(height_ * s[direction_], 2.0f * worldRadius_);
  Vec3 axis(0.0f);
  axis[direction_] = 1.0f;
  const Vec3 halfSegment = rotation * axis * (0.5f * length - worldRadius_);
  const Vec3 center = position + rotation * (lossyScale * center_);
  worldA_ = center - halfSegment;
  worldB_ = center + halfSegment;
  return {center, rotation};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape() {
  // Bullet's capsule height is the distance between the cap centres.
  const float between = glm::length(worldB_ - worldA_);
  switch (direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(worldRadius_, between);
    case 2: return std::make_unique<btCapsuleShapeZ>(worldRadius_, between);
    default: return std::make_unique<btCapsuleShape>(worldRadius_, between);
  }
}

bool CapsuleCollider::Cast(const CastQuery& query, CastHit& hit) const {
  return CastCapsuleShape(query, worldA_, worldB_, worldRadius_, hit);
}

}  // namespace engine

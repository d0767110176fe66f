/*
 * Turns the local box into a world-space centre, rotation and half extents in Place, which has to
 * run before CreateShape and Cast read them; the setters only flag the shape for the next sync.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetCenter(Vec3 center) {
  center_ = center;
  MarkShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = glm::abs(size);
  MarkShapeChanged();
}

Collider::Placement BoxCollider::Place(Vec3 position, Quat rotation, Vec3 lossyScale) {
  worldCenter_ = position + rotation * (lossyScale * center_);
  worldRotation_ = rotation;
  // A mirrored scale must not give negative extents: size 2 at scale -3 gives 3.
  halfExtents_ = glm::abs(lossyScale * size_) * 0.5f;
  return {worldCenter_, rotation};
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape() {
  auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents_));
  // Bullet rounds a box's edges by its margin; keep the rounding small against thin boxes.
  const float thinnest = std::min({halfExtents_.x, halfExtents_.y, halfExtents_.z});
  // A half extent of 0.01 caps the margin at 0.001.
  box->setMargin(std::min(box->getMargin(), 0.1f * thinnest));
  return box;
}

bool BoxCollider::Cast(const CastQuery& query, CastHit& hit) const {
  return CastBoxShape(query, worldCenter_, worldRotation_, halfExtents_, hit);
}

}  // namespace engine

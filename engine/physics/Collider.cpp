/*
 * Keeps a Bullet collision object in step with a component's transform and shape. Enabling
 * registers the collider with the physics world; Sync then places it, builds its shape when needed
 * and adds it to the Bullet world, and Leave takes it out again.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
std::uint64_t NextColliderId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Collider::Collider() : id_(NextColliderId()), object_(std::make_unique<btCollisionObject>()) {
  object_->setUserPointer(this);
}

Collider::~Collider() {
  // physics_ starts out null, so a collider that was never registered has nothing to remove.
  if (physics_) physics_->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  Rigidbody* body = gameObject.GetComponentInParent<Rigidbody>();
  return body && body->Enabled() ? body : nullptr;
}

void Collider::OnEnable() { GetWorld().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

void Collider::Sync(btCollisionWorld& world) {
  const std::uint64_t pose = transform.PoseVersion();
  if (!shapeChanged_ && pose == syncedPose_) return;
  const Vec3 scale = transform.LossyScale();
  // Bullet's shape is built at world size, so a scale change needs a new one, while moving or
  // turning only updates the transform and bounding box.
  const bool rebuild = shapeChanged_ || !inWorld_ || scale != syncedScale_;
  syncedPose_ = pose;
  syncedScale_ = scale;
  shapeChanged_ = false;
  // Place comes before CreateShape, which reads the sizes it stores.
  const Placement placed = Place(transform.Position(), transform.Rotation(), scale);
  const btTransform bulletPose = ToBullet(placed.origin, placed.rotation);
  if (!rebuild) {
    object_->setWorldTransform(bulletPose);
    world.updateSingleAabb(object_.get());
    return;
  }
  // A new size means a new shape; Bullet wants the object out of the world while it changes.
  Leave(world);
  shape_ = CreateShape();
  // With no shape the collider stays out of the world.
  if (!shape_) return;
  object_->setCollisionShape(shape_.get());
  object_->setWorldTransform(bulletPose);
  world.addCollisionObject(object_.get());
  inWorld_ = true;
}

void Collider::Leave(btCollisionWorld& world) {
  if (!inWorld_) return;
  world.removeCollisionObject(object_.get());
  inWorld_ = false;
}

}  // namespace engine

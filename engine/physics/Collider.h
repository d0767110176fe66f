#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ShapeCasts.h"

class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the physics shapes. An enabled collider on an object active in the hierarchy takes part
// in ray casts, sphere casts and trigger contacts; it follows its transform (position, rotation and
// lossy scale) on every fixed step and before every query. Disabled, inactive or destroyed, it
// takes part in nothing.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;

  // The enabled rigid body on this object or the nearest parent that has one, or null.
  Rigidbody* AttachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // The Bullet shape follows the subclass's fields at the next sync.
  void MarkShapeChanged() { shapeChanged_ = true; }

  struct Placement {
    Vec3 origin{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

 private:
  friend class PhysicsWorld;

  // Recomputes the world-space shape from the transform's pose; returns where the Bullet shape sits.
  virtual Placement Place(Vec3 position, Quat rotation, Vec3 lossyScale) = 0;
  // The Bullet shape at the placed size; null when there is nothing to collide with.
  virtual std::unique_ptr<btCollisionShape> CreateShape() = 0;
  virtual bool Cast(const CastQuery& query, CastHit& hit) const = 0;

  void Sync(btCollisionWorld& world);
  void Leave(btCollisionWorld& world);
  bool InWorld() const { return inWorld_; }
  std::uint64_t Id() const { return id_; }
  btCollisionObject& Object() const { return *object_; }

  const std::uint64_t id_;  // creation order: trigger hooks are delivered in it
  std::unique_ptr<btCollisionObject> object_;
  std::unique_ptr<btCollisionShape> shape_;
  PhysicsWorld* physics_ = nullptr;
  bool inWorld_ = false;
  bool shapeChanged_ = true;
  std::uint64_t syncedPose_ = 0;
  Vec3 syncedScale_{0.0f};
};

}  // namespace engine

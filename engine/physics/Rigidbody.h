#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;

// Marks an object (and its child colliders) as a body: trigger contacts need one on either side.
// A body that is not kinematic moves its transform by its velocity each fixed step; there is no
// contact solving, so bodies pass through one another and through static colliders.
// A disabled rigid body counts as absent.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  bool isKinematic = false;
  bool useGravity = true;
  Vec3 velocity{0.0f};         // world units per second
  Vec3 angularVelocity{0.0f};  // world axis times radians per second

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  void Integrate(float dt, Vec3 gravity);

  PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine

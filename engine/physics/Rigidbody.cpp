/*
 * Registers an enabled body with its world's physics, which then moves the transform from the
 * body's velocities at each fixed step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (physics_) physics_->Remove(*this);
}

void Rigidbody::OnEnable() { GetWorld().Service<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

void Rigidbody::Integrate(float dt, Vec3 gravity) {
  if (isKinematic) return;
  // Semi-implicit Euler: the new velocity moves the body.
  if (useGravity) velocity += gravity * dt;
  // From rest, with gravity -9.81 and dt 0.02, velocity becomes -0.1962 and the body drops
  // 0.003924. A zero velocity leaves the position unwritten.
  if (velocity != Vec3(0.0f)) transform.SetPosition(transform.Position() + velocity * dt);
  const float spin = glm::length(angularVelocity);
  // The axis is divided by its length, so zero spin must be skipped.
  if (spin > 0.0f)
    transform.SetRotation(glm::normalize(glm::angleAxis(spin * dt, angularVelocity / spin) * transform.Rotation()));
}

}  // namespace engine

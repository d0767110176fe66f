/*
 * Forwards each static query to the physics service of the world that is current at the moment of
 * the call, keeping nothing between calls. Callers must have a current world, which the assert
 * checks only in builds that keep asserts.
 */
#include "engine/physics/Physics.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld& Physics::Current() {
  World* world = World::Current();
  assert(world && "physics queries need a live world");
  return world->Service<PhysicsWorld>();
}

// Colliders moved since the last step are synced before the cast. `hit` is written only when the
// result is true.
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask, RaycastHit& hit) {
  return Current().Raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int mask, RaycastHit& hit) {
  return Current().Raycast(ray, maxDistance, mask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int mask) {
  return Current().RaycastAll(ray, maxDistance, mask);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int mask, RaycastHit& hit) {
  return Current().SphereCast(origin, radius, direction, maxDistance, mask, hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int mask, RaycastHit& hit) {
  return Current().SphereCast(ray, radius, maxDistance, mask, hit);
}

}  // namespace engine

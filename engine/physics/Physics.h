/*
 * Gives game code static ray and sphere casts that take a layer mask and run in whichever world is
 * current when called.
 */
#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;

// The queries of the current world's physics, for game code.
class Physics {
 public:
  // All 32 bits are set, so layer 2 is hit too.
  static constexpr int ALL_LAYERS = ~0;
  // Clears bit 2 alone: ~(1 << 2) is -5, so every other layer is hit.
  static constexpr int DEFAULT_RAYCAST_LAYERS = ~Layers::Mask(Layers::IGNORE_RAYCAST);

  static PhysicsWorld& Current();  // of World::Current()

  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask, RaycastHit& hit);
  static bool Raycast(const Ray& ray, float maxDistance, int mask, RaycastHit& hit);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask);
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int mask, RaycastHit& hit);
  static bool SphereCast(const Ray& ray, float radius, float maxDistance, int mask, RaycastHit& hit);
};

}  // namespace engine

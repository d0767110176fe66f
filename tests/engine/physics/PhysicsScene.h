/*
 * Builds the scenes that the physics tests query. Place makes a positioned object, the Add
 * functions hang one collider on it and hand back a reference for further changes, and Globe fills
 * plain vertex and index lists that a mesh collider or a hand-written triangle loop can both use.
 */
#pragma once
// Small builders for physics tests: one line per object.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

inline SceneObject& Place(World& world, const char* name, Vec3 position, SceneObject* parent = nullptr) {
  // The parent is attached before the position is set, and the position is a world one. A child
  // placed at (5, 0, 0) under a parent at (5, 0, 0) therefore has no offset of its own.
  SceneObject& o = world.CreateObject(name, parent);
  o.transform.SetPosition(position);
  return o;
}

inline SphereCollider& AddSphere(SceneObject& o, float radius, Vec3 center = Vec3(0.0f)) {
  auto& c = o.AddComponent<SphereCollider>();
  c.SetRadius(radius);
  c.SetCenter(center);
  return c;
}

inline BoxCollider& AddBox(SceneObject& o, Vec3 size, Vec3 center = Vec3(0.0f)) {
  auto& c = o.AddComponent<BoxCollider>();
  c.SetSize(size);
  c.SetCenter(center);
  return c;
}

// The direction is 0, 1 or 2 for x, y or z, and the height includes both caps: height 3 reaches
// 1.5 from the centre.
inline CapsuleCollider& AddCapsule(SceneObject& o, float radius, float height, int direction) {
  auto& c = o.AddComponent<CapsuleCollider>();
  c.SetRadius(radius);
  c.SetHeight(height);
  c.SetDirection(direction);
  return c;
}

// A square of side 2 in the object's xy plane whose front faces -z.
inline MeshCollider& AddQuad(SceneObject& o) {
  // For the first triangle b - a = (0, 2, 0) and c - a = (2, 2, 0), whose cross product is (0, 0,
  // -4): the front faces -z.
  static const std::vector<Vec3> corners = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  static const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
  auto& c = o.AddComponent<MeshCollider>();
  c.SetTriangles(corners, indices);
  return c;
}

// A closed sphere of 2 * rings * segments triangles, front faces outward.
inline void Globe(float radius, int rings, int segments, std::vector<Vec3>& positions,
                  std::vector<std::uint32_t>& indices) {
  // Both loops run one past the count, so the seam column is stored twice and each pole is a whole
  // row of coinciding points.
  for (int r = 0; r <= rings; ++r) {
    const float polar = PI * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float around = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
      positions.push_back(
          radius * Vec3(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)));
    }
  }
  // A row holds segments + 1 points: with 24 segments, at(1, 0) is 25.
  const auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Seen from outside, clockwise: cross(b - a, c - a) points away from the centre.
      indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
      indices.insert(indices.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
    }
}

}  // namespace physics_test

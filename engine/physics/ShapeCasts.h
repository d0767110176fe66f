#pragma once
#include "engine/math/Math.h"

namespace engine {

// The farthest any cast looks, whatever its maximum distance (which may be infinite).
inline constexpr float CAST_REACH = 1.0e6f;

// A ray (radius 0) or a swept sphere, in world space. `direction` is unit length.
struct CastQuery {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  float maxDistance = 0.0f;
  float radius = 0.0f;
  bool hitBackfaces = false;  // triangles only: hit them from behind too
};

// `point` lies on the shape's surface; `normal` points from the surface toward the caster.
struct CastHit {
  float distance = 0.0f;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  int triangleIndex = -1;
};

// Exact casts against world-space shapes. A cast that starts inside (or, for a sphere, touching)
// a shape does not hit it, as with the queries of the usual engines.
bool CastSphereShape(const CastQuery& query, Vec3 center, float radius, CastHit& hit);
bool CastCapsuleShape(const CastQuery& query, Vec3 a, Vec3 b, float radius, CastHit& hit);
bool CastBoxShape(const CastQuery& query, Vec3 center, Quat rotation, Vec3 halfExtents, CastHit& hit);
// The front of a triangle is the side cross(b - a, c - a) points to. `startsTouching` is set when a
// sphere begins in contact with a triangle it may hit.
bool CastTriangle(const CastQuery& query, Vec3 a, Vec3 b, Vec3 c, CastHit& hit, bool& startsTouching);

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);
Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);

}  // namespace engine

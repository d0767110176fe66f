#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// What a ray or sphere cast found. As in the usual engines, `transform` is that of the collider's
// rigid body when it has one (a compound of child colliders reports its body), else the collider's.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  int triangleIndex = -1;  // mesh colliders only
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<Transform> transform;
};

}  // namespace engine

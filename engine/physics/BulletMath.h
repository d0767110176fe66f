#pragma once
// Conversions between the engine's GLM types and Bullet's; included by physics sources only.
#include <btBulletCollisionCommon.h>

#include "engine/math/Math.h"

namespace engine {

inline btVector3 ToBullet(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(Vec3 position, const Quat& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

}  // namespace engine

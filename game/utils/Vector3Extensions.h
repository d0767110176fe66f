#pragma once
#include "engine/math/Math.h"

namespace Helpers {

// Two components of a 3-vector, in the order the name gives.
class Vector3Extensions {
 public:
  static engine::Vec2 xy(engine::Vec3 v) { return {v.x, v.y}; }
  static engine::Vec2 xz(engine::Vec3 v) { return {v.x, v.z}; }
  static engine::Vec2 yz(engine::Vec3 v) { return {v.y, v.z}; }
  static engine::Vec2 yx(engine::Vec3 v) { return {v.y, v.x}; }
  static engine::Vec2 zx(engine::Vec3 v) { return {v.z, v.x}; }
  static engine::Vec2 zy(engine::Vec3 v) { return {v.z, v.y}; }
};

}  // namespace Helpers

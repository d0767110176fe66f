#pragma once
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

// An axis-aligned box. Contains and Intersects count the surface as inside.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size on each axis

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return Bounds{(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  void SetMinMax(Vec3 min, Vec3 max) { *this = FromMinMax(min, max); }

  void Encapsulate(Vec3 point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
  void Encapsulate(const Bounds& other) { SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max())); }
  void Expand(float amount) { extents += Vec3(amount * 0.5f); }

  bool Contains(Vec3 point) const {
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& other) const {
    const Vec3 d = glm::abs(other.center - center);
    const Vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
  }

  // The box around this one after an affine transform (a world box from a local one).
  Bounds Transformed(const Mat4& m) const {
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e(0.0f);
    for (int col = 0; col < 3; ++col) e += glm::abs(Vec3(m[col])) * extents[col];
    return Bounds{c, e};
  }
};

}  // namespace engine

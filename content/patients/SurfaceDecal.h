#pragma once
#include "content/patients/SurfaceProjector.h"
#include "engine/math/Math.h"

namespace content {

// A flat layout laid onto a body: unit points (x right, y up as seen from outside, in units of
// `scale` around `center`) land on the surface under them, a given height above it.
class SurfaceDecal {
 public:
  struct Placed {
    engine::Vec3 point;
    engine::Vec3 normal;
  };

  SurfaceDecal(const SurfaceProjector& projector, const SurfaceHit& center, float scale);

  Placed Place(engine::Vec2 unit, float height) const;
  engine::Vec3 Center() const { return center_; }
  engine::Vec3 Normal() const { return normal_; }
  engine::Vec3 Right() const { return right_; }
  engine::Vec3 Up() const { return up_; }
  // Local +z into the body, +x right and +y up as seen from outside.
  engine::Quat Rotation() const;

 private:
  const SurfaceProjector& projector_;
  engine::Vec3 center_, normal_, right_, up_;
  float scale_;
};

}  // namespace content

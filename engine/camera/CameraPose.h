#pragma once
#include "engine/camera/Lens.h"
#include "engine/math/Math.h"

namespace engine {

// A camera's world pose and lens, the unit a brain shows and blends.
struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Lens lens;

  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
    return {engine::Lerp(a.position, b.position, t), Slerp(a.rotation, b.rotation, t), Lens::Lerp(a.lens, b.lens, t)};
  }
};

}  // namespace engine

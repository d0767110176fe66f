#pragma once
#include "engine/math/Math.h"

namespace engine {

// What a camera sees through: vertical field of view in degrees and the clip planes.
struct Lens {
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  static Lens Lerp(const Lens& a, const Lens& b, float t) {
    return {engine::Lerp(a.fieldOfView, b.fieldOfView, t), engine::Lerp(a.nearClipPlane, b.nearClipPlane, t),
            engine::Lerp(a.farClipPlane, b.farClipPlane, t)};
  }
};

}  // namespace engine

#pragma once
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

// Scene-wide render settings, a service of the world.
class RenderSettings : public Subsystem {
 public:
  explicit RenderSettings(World&) {}
  float shadowDistance = 20.0f;
  Color ambientColor{0.55f, 0.55f, 0.62f, 1.0f};
  Color clearColor{0.78f, 0.9f, 0.95f, 1.0f};
  float rimStrength = 0.35f;  // the toon shader's soft back-light
};

}  // namespace engine

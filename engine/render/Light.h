#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class ELightType { Directional, Point };

// A light; the renderer uses the first enabled directional light for the sun and its shadow.
class Light : public Component {
 public:
  ELightType type = ELightType::Directional;
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  bool castShadows = true;
  float shadowStrength = 0.55f;
};

}  // namespace engine

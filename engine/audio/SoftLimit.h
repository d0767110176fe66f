#pragma once
#include <cmath>

namespace engine {

// Unity gain below the knee, then a tanh shoulder up to a ceiling just under full scale, so
// summed voices saturate smoothly instead of clipping.
inline float SoftLimit(float x) {
  constexpr float KNEE = 0.8f;
  constexpr float CEILING = 0.98f;
  const float magnitude = std::fabs(x);
  if (magnitude <= KNEE) return x;
  const float shaped = KNEE + (CEILING - KNEE) * std::tanh((magnitude - KNEE) / (CEILING - KNEE));
  return x < 0.0f ? -shaped : shaped;
}

}  // namespace engine

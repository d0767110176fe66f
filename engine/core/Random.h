#pragma once
#include <cstdint>

namespace engine {

// The one seedable generator of the process.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // 0..1 inclusive
};

}  // namespace engine

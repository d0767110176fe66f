/*
 * Draws all numbers from one 64-bit Mersenne Twister with a fixed default seed, so runs of one
 * build that make the same calls in the same order get the same values.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

static std::mt19937_64& Generator() {
  static std::mt19937_64 generator(0x0C4A2D5Eu);
  return generator;
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

// The shift keeps the top 24 bits, which a float holds exactly; the largest, 16777215, is divided
// by itself and gives 1.0.
float Random::Value() { return static_cast<float>(Generator()() >> 40) / static_cast<float>((1u << 24) - 1); }

}  // namespace engine

#pragma once
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace support {

// Whether every component of `actual` lies within `tolerance` of `expected`, for
// EXPECT_TRUE(Near(position, Vec3(1, 2, 3))); a failure shows both vectors.
template <glm::length_t N>
::testing::AssertionResult Near(const glm::vec<N, float>& actual, const glm::vec<N, float>& expected,
                                float tolerance = 1e-4f) {
  bool near = true;
  for (glm::length_t i = 0; i < N; ++i) near = near && std::abs(actual[i] - expected[i]) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "(";
  for (glm::length_t i = 0; i < N; ++i) out << (i ? ", " : "") << actual[i];
  out << ") is not within " << tolerance << " of (";
  for (glm::length_t i = 0; i < N; ++i) out << (i ? ", " : "") << expected[i];
  out << ")";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace support

namespace glm {

// Vectors as "(x, y, z)" in test names and failures, where GoogleTest would dump their bytes.
template <length_t N, qualifier Q>
void PrintTo(const vec<N, float, Q>& v, std::ostream* os) {
  *os << "(";
  for (length_t i = 0; i < N; ++i) *os << (i ? ", " : "") << v[i];
  *os << ")";
}

}  // namespace glm

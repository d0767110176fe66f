/*
 * Checks an axis-aligned box held as a centre and half sizes: its corners, growth, point and box
 * tests, and transformation by a matrix. Boxes are mostly built with FromMinMax and read back
 * through Min and Max, so both conversions are exercised along the way. Vectors are compared by
 * component with a small tolerance for rounding.
 */
#include <gtest/gtest.h>

#include "engine/render/Bounds.h"

namespace {

using engine::Bounds;
using engine::Vec3;

void ExpectVec(Vec3 actual, Vec3 expected, float eps = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(Bounds, MinMaxAndSizeComeFromCenterAndExtents) {
  const Bounds b = Bounds::FromMinMax(Vec3(-1, 0, 2), Vec3(3, 4, 2));
  ExpectVec(b.center, Vec3(1, 2, 2));
  // Extents are half the size: x runs from -1 to 3, so the size is 4, the centre 1 and the extent
  // 2. Equal z bounds give a flat box with extent 0.
  ExpectVec(b.extents, Vec3(2, 2, 0));
  ExpectVec(b.Min(), Vec3(-1, 0, 2));
  ExpectVec(b.Max(), Vec3(3, 4, 2));
  ExpectVec(b.Size(), Vec3(4, 4, 0));
}

TEST(Bounds, EncapsulateGrowsOnlyWhereThePointIsOutside) {
  Bounds b = Bounds::FromMinMax(Vec3(0), Vec3(1));
  b.Encapsulate(Vec3(0.5f));
  ExpectVec(b.Min(), Vec3(0));
  ExpectVec(b.Max(), Vec3(1));
  // Each axis grows by itself: -2 lowers the x minimum, 3 raises the z maximum, and 0.5 already
  // lies within y.
  b.Encapsulate(Vec3(-2, 0.5f, 3));
  ExpectVec(b.Min(), Vec3(-2, 0, 0));
  ExpectVec(b.Max(), Vec3(1, 1, 3));
  b.Encapsulate(Bounds::FromMinMax(Vec3(0, -5, 0), Vec3(0, 0, 0)));
  ExpectVec(b.Min(), Vec3(-2, -5, 0));
}

TEST(Bounds, ContainsCountsTheSurfaceAsInside) {
  const Bounds b = Bounds::FromMinMax(Vec3(-1), Vec3(1));
  const struct {
    Vec3 point;
    bool inside;
  } cases[] = {
      {Vec3(0), true},
      {Vec3(1, 1, 1), true},
      {Vec3(-1, 0, 0.5f), true},
      {Vec3(1.01f, 0, 0), false},
      {Vec3(0, -1.01f, 0), false},
      {Vec3(0, 0, 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
    EXPECT_EQ(b.Contains(c.point), c.inside);
  }
}

TEST(Bounds, IntersectsWhenOverlappingOrTouchingOnEveryAxis) {
  const Bounds a = Bounds::FromMinMax(Vec3(0), Vec3(1));
  const struct {
    Vec3 min, max;
    bool hits;
  } cases[] = {
      {Vec3(0.5f), Vec3(2), true},                 // overlapping corner
      {Vec3(0.25f), Vec3(0.75f), true},            // inside
      {Vec3(1, 0, 0), Vec3(2, 1, 1), true},        // touching face
      {Vec3(1.1f, 0, 0), Vec3(2, 1, 1), false},    // apart on x
      {Vec3(0, 1.1f, 0), Vec3(1, 2, 1), false},    // apart on y
      {Vec3(0, 0, -2), Vec3(1, 1, -0.1f), false},  // apart on z
  };
  for (const auto& c : cases) {
    const Bounds b = Bounds::FromMinMax(c.min, c.max);
    EXPECT_EQ(a.Intersects(b), c.hits);
    // Asked both ways round, since the answer must not depend on which box is the receiver.
    EXPECT_EQ(b.Intersects(a), c.hits);
  }
}

TEST(Bounds, TransformedEnclosesTheMovedBox) {
  const Bounds local{Vec3(1, 0, 0), Vec3(1, 2, 3)};
  // The matrices apply from right to left. Half sizes (1, 2, 3) double to (2, 4, 6), the turn
  // about y trades x for z, and the shift moves the centre alone.
  const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), Vec3(0, 5, 0)) *
                         glm::mat4_cast(engine::AngleAxis(90.0f, Vec3(0, 1, 0))) *
                         glm::scale(engine::Mat4(1.0f), Vec3(2.0f));
  const Bounds world = local.Transformed(m);
  ExpectVec(world.center, Vec3(m * engine::Vec4(local.center, 1.0f)), 1e-5f);
  ExpectVec(world.extents, Vec3(6, 4, 2), 1e-5f);  // x and z swap under the quarter turn
}

}  // namespace

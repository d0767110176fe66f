/*
 * Checks two geometry helpers with tables of named cases: one says whether two flat segments
 * cross, the other finds where two endless lines in space meet. Segments that touch or overlap
 * count as not crossing, and lines that do not meet must give a zero point.
 */
#include <gtest/gtest.h>

#include "game/utils/LineIntersection.h"

using engine::Vec2;
using engine::Vec3;
using Helpers::LineIntersection;

namespace {

TEST(LineIntersectionTest, SegmentsCountOnlyWhenTheyCrossInsideBoth) {
  struct Case {
    const char* name;
    Vec2 p1, p2, p3, p4;
    bool expected;
  };
  // In the off-centre case y = x / 4 meets y = 4x - 5 at (4/3, 1/3), inside both; in the last case
  // the lines would meet at (1.5, 1.5), beyond the first segment's end at (1, 1).
  const Case cases[] = {
      {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"crossing off centre", {0, 0}, {4, 1}, {1, -1}, {2, 3}, true},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
      {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
      {"meeting at an end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, false},
      {"one ends on the other", {0, 0}, {2, 0}, {1, 0}, {1, 2}, false},
      {"lines cross beyond the segments", {0, 0}, {1, 0}, {3, -1}, {3, 1}, false},
      {"short of the other segment", {0, 0}, {1, 1}, {0, 3}, {3, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineIntersection::Intersects(c.p1, c.p2, c.p3, c.p4), c.expected) << c.name;
    EXPECT_EQ(LineIntersection::Intersects(c.p3, c.p4, c.p1, c.p2), c.expected) << c.name << ", swapped";
  }
}

TEST(LineIntersectionTest, LinesMeetWhenTheyShareAPlaneAndAreNotParallel) {
  struct Case {
    const char* name;
    Vec3 point1, vec1, point2, vec2;
    bool expected;
    Vec3 intersection;
  };
  // vec1 and vec2 are directions, not end points, and the step along them may be negative: in the
  // third case (0, 0, 0) - 2 * (1, 1, 0) gives (-2, -2, 0).
  const Case cases[] = {
      {"crossing", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {0, 1, 0}, true, {2, 0, 0}},
      {"crossing in space", {1, 1, 1}, {0, 0, 2}, {0, 1, 3}, {1, 0, 0}, true, {1, 1, 3}},
      {"behind the start point", {0, 0, 0}, {1, 1, 0}, {-2, 0, 0}, {0, 1, 0}, true, {-2, -2, 0}},
      {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, false, {0, 0, 0}},
      {"skew", {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts at 9, so the zeros expected for parallel and skew lines show that the point is
    // written even when the call returns false.
    Vec3 intersection(9.0f);
    EXPECT_EQ(LineIntersection::LineLineIntersection(intersection, c.point1, c.vec1, c.point2, c.vec2), c.expected)
        << c.name;
    EXPECT_NEAR(intersection.x, c.intersection.x, 1e-5f) << c.name;
    EXPECT_NEAR(intersection.y, c.intersection.y, 1e-5f) << c.name;
    EXPECT_NEAR(intersection.z, c.intersection.z, 1e-5f) << c.name;
  }
}

}  // namespace

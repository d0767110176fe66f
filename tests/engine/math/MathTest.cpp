/*
 * Checks the rotation, interpolation and plane helpers against results known by hand. Rotations
 * are mostly tested by turning a forward or up vector, or by the angle between two quaternions,
 * since different numbers can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "tests/support/Near.h"

using namespace engine;

namespace {

TEST(MathTest, EulerAppliesZThenXThenY) {
  // A yaw of 90 turns forward into +x (left-handed, y up).
  EXPECT_TRUE(support::Near(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0)));
  // A pitch of 90 turns forward into -y.
  EXPECT_TRUE(support::Near(Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0)));
  // The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
  const Quat composed = Euler(0, 30, 0) * Euler(20, 0, 0) * Euler(0, 0, 10);
  EXPECT_NEAR(Angle(Euler(20, 30, 10), composed), 0.0f, 1e-3f);
}

TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {0, 0, 0}, {45, 0, 300}, {300, 359, 1}};
  for (Vec3 c : cases) {
    const Vec3 back = EulerAngles(Euler(c));
    // Different Euler triples can give one rotation, so the rotations are compared and the angles
    // only have to lie in [0, 360).
    EXPECT_NEAR(Angle(Euler(back), Euler(c)), 0.0f, 1e-2f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  EXPECT_TRUE(support::Near(EulerAngles(Euler(-10, 0, 0)), Vec3(350, 0, 0), 1e-2f));
}

TEST(MathTest, LookRotationPointsForwardWithUpNearest) {
  const Quat q = LookRotation(Vec3(1, 0, 0));
  EXPECT_TRUE(support::Near(q * Vec3(0, 0, 1), Vec3(1, 0, 0)));
  EXPECT_TRUE(support::Near(q * Vec3(0, 1, 0), Vec3(0, 1, 0)));
  const Quat down = LookRotation(Vec3(0, -1, 0));  // parallel to up: still a valid rotation
  EXPECT_TRUE(support::Near(down * Vec3(0, 0, 1), Vec3(0, -1, 0)));
}

TEST(MathTest, ScalarHelpers) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // A step of 3 would overshoot to 12, so the result stops at the target.
  EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_TRUE(support::Near(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4.0f), Vec3(0, 0, 4)));
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  // The short way from 350 to 10 passes through 360: +20, not -340.
  EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(MathTest, PlaneRaycastHitsOnlyInFront) {
  // The plane faces up at height 2, so a ray going down from height 5 meets it after 3. The ray
  // going up has the plane behind it, and the level one runs parallel and never meets it.
  const Plane ground(Vec3(0, 1, 0), Vec3(0, 2, 0));
  float d = 0.0f;
  EXPECT_TRUE(ground.Raycast(Ray{Vec3(0, 5, 0), Vec3(0, -1, 0)}, d));
  EXPECT_FLOAT_EQ(d, 3.0f);
  EXPECT_FALSE(ground.Raycast(Ray{Vec3(0, 5, 0), Vec3(0, 1, 0)}, d));
  EXPECT_FALSE(ground.Raycast(Ray{Vec3(0, 5, 0), Vec3(1, 0, 0)}, d));
}

}  // namespace

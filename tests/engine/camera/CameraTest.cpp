/*
 * Checks how a Camera converts between world, viewport and screen coordinates, and which camera
 * Camera::Main returns. Screen points are pixels counted from the bottom-left corner, viewport
 * points run from 0 to 1, and the z of a converted point is its depth along the forward axis. The
 * fixture's pose has both a position and a rotation, so a conversion that drops either one gives
 * wrong numbers. Tests change the screen size or camera fields directly and read the results at
 * once, without stepping the world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "tests/support/Near.h"

using namespace engine;

namespace {

// A 1000 x 500 screen (aspect 2) seen by a camera off the origin, turned and tilted.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.input.screenWidth = 1000;
    world.input.screenHeight = 500;
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 100.0f;
    object.transform.SetPositionAndRotation(Vec3(1, 2, 3), Euler(10, 30, 0));
  }

  World world;
  SceneObject& object = world.CreateObject("Camera");
  Camera& camera = object.AddComponent<Camera>();
};

TEST_F(CameraTest, RayThroughTheCentreGoesAlongForwardFromTheNearPlane) {
  const Ray ray = camera.ScreenPointToRay(Vec2(500, 250));
  EXPECT_TRUE(support::Near(ray.direction, object.transform.Forward()));
  EXPECT_TRUE(support::Near(ray.origin, Vec3(1, 2, 3) + object.transform.Forward() * 0.5f));
}

TEST_F(CameraTest, EdgesAndCornersMapToTheFieldOfView) {
  // Half of the 60 degree vertical field of view, as a tangent: at distance 1 the view reaches
  // about 0.577 up and, with aspect 2, about 1.155 to the side.
  const float tanHalf = std::tan(30.0f * DEG2RAD);
  struct Case {
    Vec2 screen;
    Vec3 localDirection;  // before normalising; z = 1
  };
  const Case cases[] = {
      {{500, 500}, {0, tanHalf, 1}},               // top edge: half the vertical fov up
      {{500, 0}, {0, -tanHalf, 1}},                // bottom edge
      {{1000, 250}, {2 * tanHalf, 0, 1}},          // right edge: widened by the aspect
      {{0, 0}, {-2 * tanHalf, -tanHalf, 1}},       // bottom-left corner
      {{1000, 500}, {2 * tanHalf, tanHalf, 1}},    // top-right corner
      {{750, 375}, {tanHalf, tanHalf * 0.5f, 1}},  // half-way to the top-right corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
    // Undoing the camera's rotation brings the ray into camera axes, where the expected directions
    // can be written down without the tilt and turn.
    const Vec3 local = glm::inverse(object.transform.Rotation()) * camera.ScreenPointToRay(c.screen).direction;
    EXPECT_TRUE(support::Near(local, glm::normalize(c.localDirection)));
  }
  const Vec3 top = glm::inverse(object.transform.Rotation()) * camera.ScreenPointToRay(Vec2(500, 500)).direction;
  // States the top edge as an angle too, so the check does not rest on the tangent used in the
  // table.
  EXPECT_NEAR(Angle(top, Vec3(0, 0, 1)), 30.0f, 1e-3f);
}

TEST_F(CameraTest, ViewportRayMatchesTheScreenRay) {
  const Ray a = camera.ViewportPointToRay(Vec2(0.2f, 0.9f));
  // The same point in pixels: 0.2 * 1000 = 200 and 0.9 * 500 = 450.
  const Ray b = camera.ScreenPointToRay(Vec2(200, 450));
  EXPECT_TRUE(support::Near(a.origin, b.origin));
  EXPECT_TRUE(support::Near(a.direction, b.direction));
}

TEST_F(CameraTest, WorldToScreenAndBack) {
  // The last point is only about 0.59 in front of the camera, just past the near plane at 0.5.
  const Vec3 points[] = {{1, 2, 10}, {-3, 0.5f, 20}, {4, 6, 8}, {1.2f, 2.1f, 3.6f}};
  for (const Vec3 p : points) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    const Vec3 screen = camera.WorldToScreenPoint(p);
    // Depth is the projection onto forward, not the straight distance to the point;
    // ScreenToWorldPoint needs exactly this z to get back to where it started.
    EXPECT_NEAR(screen.z, glm::dot(p - Vec3(1, 2, 3), object.transform.Forward()), 1e-4f);
    EXPECT_TRUE(support::Near(camera.ScreenToWorldPoint(screen), p, 1e-3f));
    const Vec3 viewport = camera.WorldToViewportPoint(p);
    EXPECT_TRUE(support::Near(Vec3(viewport.x * 1000, viewport.y * 500, viewport.z), screen, 1e-2f));
  }
}

TEST_F(CameraTest, PointsOnTheForwardAxisAndTheFrustumEdgeLandWhereTheRaysLeave) {
  const Vec3 ahead = object.transform.Position() + object.transform.Forward() * 7.0f;
  // The z of 7 is measured from the camera's position, not from the near plane where its rays
  // begin.
  EXPECT_TRUE(support::Near(camera.WorldToScreenPoint(ahead), Vec3(500, 250, 7), 1e-2f));
  // The distance of 12 is arbitrary: whatever lies along a pixel's ray has to project back onto
  // that pixel.
  const Vec3 corner = camera.ScreenPointToRay(Vec2(1000, 500)).GetPoint(12.0f);
  const Vec3 screen = camera.WorldToScreenPoint(corner);
  EXPECT_NEAR(screen.x, 1000.0f, 1e-2f);
  EXPECT_NEAR(screen.y, 500.0f, 1e-2f);
}

TEST_F(CameraTest, ProjectionSpansNearToFarLeftHanded) {
  const Mat4 vp = camera.ViewProjectionMatrix();
  const Vec3 position = object.transform.Position();
  const Vec3 forward = object.transform.Forward();
  const Vec4 nearClip = vp * Vec4(position + forward * 0.5f, 1.0f);
  const Vec4 farClip = vp * Vec4(position + forward * 100.0f, 1.0f);
  // Depth after the divide by w runs from -1 at the near plane to 1 at the far plane, the OpenGL
  // range.
  EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
  // A point in front has positive z in view space; a right-handed view matrix would give -3 here.
  EXPECT_TRUE(support::Near(Vec3(camera.ViewMatrix() * Vec4(position + forward * 3.0f, 1.0f)), Vec3(0, 0, 3)));
}

TEST_F(CameraTest, AspectFollowsTheScreenSize) {
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  world.input.screenWidth = 540;
  world.input.screenHeight = 960;
  EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
  EXPECT_NEAR(camera.WorldToScreenPoint(object.transform.Position() + object.transform.Forward()).x, 270.0f, 1e-3f);
}

TEST_F(CameraTest, AFitAspectKeepsTheWidthSeenOnNarrowerScreensOnly) {
  camera.fitAspect = 9.0f / 16.0f;
  // About 0.577 * 0.5625 = 0.325, the sideways tangent that narrower screens have to keep.
  const float halfWidthAtFit = std::tan(30.0f * DEG2RAD) * 9.0f / 16.0f;  // tan of half the width seen
  struct Case {
    int width, height;
    bool widened;
  };
  // Only aspects below 0.5625 are widened. 540 x 1260 is 0.429, so the vertical tangent grows to
  // 0.325 / 0.429 = 0.758, a field of view of about 74 degrees. 540 x 960 sits exactly on the
  // limit and stays at 60.
  const Case cases[] = {{540, 960, false}, {540, 1260, true}, {300, 1000, true}, {768, 1024, false}, {960, 540, false}};
  for (const Case& c : cases) {
    world.input.screenWidth = c.width;
    world.input.screenHeight = c.height;
    const Vec3 right = camera.ViewportPointToRay(Vec2(1.0f, 0.5f)).direction;
    const Vec3 local = glm::conjugate(object.transform.Rotation()) * right;
    // Dividing by z removes the ray's normalisation and leaves the tangent of half the width seen.
    if (c.widened) EXPECT_NEAR(local.x / local.z, halfWidthAtFit, 1e-4f) << c.width << "x" << c.height;
    else EXPECT_NEAR(camera.EffectiveFieldOfView(), 60.0f, 1e-4f) << c.width << "x" << c.height;
    EXPECT_GE(camera.EffectiveFieldOfView(), 60.0f - 1e-4f) << "never narrower than asked";
  }
  camera.fitAspect = 0.0f;
  // The height is still 540 from the last case, so the aspect is 0.556, narrow enough that a fit
  // aspect of 9/16 would have widened the view.
  world.input.screenWidth = 300;
  EXPECT_NEAR(camera.EffectiveFieldOfView(), 60.0f, 1e-4f) << "without a fit aspect the field of view stays vertical";
}

TEST(CameraMainTest, IsTheEnabledCameraOnTheObjectTaggedMainCamera) {
  World world;
  EXPECT_EQ(Camera::Main(world), nullptr);

  SceneObject& untagged = world.CreateObject("Overlay");
  untagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), nullptr);

  SceneObject& first = world.CreateObject("First");
  first.tag = "MainCamera";
  Camera& firstCamera = first.AddComponent<Camera>();
  SceneObject& second = world.CreateObject("Second");
  second.tag = "MainCamera";
  Camera& secondCamera = second.AddComponent<Camera>();
  // With two enabled candidates the one created first wins, so the result does not change as later
  // ones are added.
  EXPECT_EQ(Camera::Main(world), &firstCamera);

  firstCamera.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &secondCamera);
  // The second camera component is still enabled; its inactive object alone rules it out.
  second.SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  firstCamera.SetEnabled(true);
  EXPECT_EQ(Camera::Main(world), &firstCamera);
}

}  // namespace

/*
 * Runs rigid bodies for a number of fixed steps and compares where they end up. Each table row
 * sets the body's switches and velocities, lets the world run, and states the final position and
 * forward direction; a second test changes the world's gravity.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

struct MotionCase {
  const char* name;
  bool kinematic;
  bool gravity;
  bool enabled;
  Vec3 velocity;
  Vec3 angularVelocity;
  int steps;
  Vec3 position;  // starting from (0, 10, 0)
  Vec3 forward;
};

// The steps are 0.02 s. The falling row sums 1 + 2 + ... + 50 = 1275 steps of g * dt * dt, about
// 5.003 down; moving before adding gravity would sum only to 1225. The spinning row turns PI * 25
// * 0.02 = PI / 2.
const MotionCase MOTION_CASES[] = {
    {"falls: v += g dt, then x += v dt", false, true, true, {}, {}, 50, {0, 10 - 9.81f * 0.0004f * 1275, 0}, {0, 0, 1}},
    {"drifts without gravity", false, false, true, {1, 0, -2}, {}, 50, {1, 10, -2}, {0, 0, 1}},
    {"spins a quarter turn in half a second", false, false, true, {}, {0, PI, 0}, 25, {0, 10, 0}, {1, 0, 0}},
    {"kinematic ignores its velocity", true, true, true, {5, 5, 5}, {0, PI, 0}, 50, {0, 10, 0}, {0, 0, 1}},
    {"disabled stays put", false, true, false, {5, 5, 5}, {}, 50, {0, 10, 0}, {0, 0, 1}},
};

TEST(RigidbodyTest, MovesItsTransformEachFixedStep) {
  for (const MotionCase& c : MOTION_CASES) {
    SCOPED_TRACE(c.name);
    World world;
    // One frame now lasts one fixed step, so Run(n) makes n physics steps.
    world.fixedDelta = world.time.fixedDeltaTime;
    SceneObject& o = Place(world, "body", {0, 10, 0});
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.isKinematic = c.kinematic;
    body.useGravity = c.gravity;
    body.velocity = c.velocity;
    body.angularVelocity = c.angularVelocity;
    body.SetEnabled(c.enabled);
    world.Run(c.steps);
    const Vec3 p = o.transform.Position();
    const Vec3 f = o.transform.Forward();
    EXPECT_NEAR(p.x, c.position.x, 1e-3f);
    EXPECT_NEAR(p.y, c.position.y, 1e-3f);
    EXPECT_NEAR(p.z, c.position.z, 1e-3f);
    EXPECT_NEAR(f.x, c.forward.x, 1e-4f);
    EXPECT_NEAR(f.z, c.forward.z, 1e-4f);
  }
}

TEST(RigidbodyTest, GravityIsTheWorlds) {
  World world;
  world.fixedDelta = world.time.fixedDeltaTime;
  world.Service<PhysicsWorld>().gravity = {0, 0, 10};
  SceneObject& o = Place(world, "body", {0, 0, 0});
  Rigidbody& body = o.AddComponent<Rigidbody>();
  world.Run(1);
  EXPECT_NEAR(body.velocity.z, 0.2f, 1e-6f);
  // Velocity is updated first: 10 * 0.02 = 0.2, which then moves the body 0.2 * 0.02 = 0.004 in
  // the same step.
  EXPECT_NEAR(o.transform.Position().z, 0.004f, 1e-6f);
}

}  // namespace

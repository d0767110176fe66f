#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/Near.h"

using namespace engine;
using support::Near;

namespace {

// A carrier under way (moving and turning by tweens) picks up a load from a sequence callback, as
// a tool grabs what it touches: the load must not jump when it is parented, and must then keep its
// place on the carrier, frame after frame, while the carrier moves on.
class CarryTest : public ::testing::Test {
 protected:
  void SetUp() override { world.fixedDelta = 0.05f; }
  World world;
};

TEST_F(CarryTest, ALoadPickedUpByAMovingTurningCarrierFollowsItWithoutAJump) {
  SceneObject& carrier = world.CreateObject("carrier");
  carrier.transform.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  carrier.transform.SetRotation(Euler(45.0f, 0.0f, 0.0f));
  carrier.transform.SetLocalScale(Vec3(1.5f));
  SceneObject& load = world.CreateObject("load");
  load.transform.SetPosition(Vec3(0.3f, 0.4f, 0.2f));
  load.transform.SetRotation(Euler(0.0f, 30.0f, 0.0f));

  Vec3 before(0.0f), offset(0.0f);
  Quat turnBefore(1.0f, 0.0f, 0.0f, 0.0f);
  bool picked = false;
  NewSequence()
      .Append(DoMove(carrier.transform, Vec3(1.0f, 1.0f, 1.0f), 0.5f))
      .Join(DoRotate(carrier.transform, Vec3(45.0f, 90.0f, 0.0f), 1.0f))
      .AppendCallback([&] {
        before = load.transform.Position();
        turnBefore = load.transform.Rotation();
        load.SetParent(&carrier);
        picked = true;
      })
      .Append(DoMove(carrier.transform, Vec3(-1.0f, 2.0f, 0.5f), 1.0f));
  while (!picked) world.Step();
  EXPECT_TRUE(Near(load.transform.Position(), before, 1e-4f));
  EXPECT_NEAR(glm::abs(glm::dot(load.transform.Rotation(), turnBefore)), 1.0f, 1e-4f);
  EXPECT_TRUE(Near(load.transform.LossyScale(), Vec3(1.0f), 1e-4f));
  offset = carrier.transform.InverseTransformPoint(load.transform.Position());
  for (int frame = 0; frame < 30; ++frame) {
    world.Step();
    SCOPED_TRACE(frame);
    EXPECT_TRUE(Near(carrier.transform.TransformPoint(offset), load.transform.Position(), 1e-4f));
  }
}

}  // namespace

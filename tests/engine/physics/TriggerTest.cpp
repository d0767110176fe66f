/*
 * Checks which trigger hooks run, on which objects and in what order. Recorder components write
 * each hook into one shared journal; a test moves or changes the zone or the ball, steps the world
 * once and compares the lines of that step. The last test instead counts touching pairs for a
 * table of shapes, to check that each collider's contact shape follows its size, centre, scale and
 * rotation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

// Writes "object.Hook(other object)" for each trigger hook it receives.
class Recorder : public Component {
 public:
  // Keeps a reference, so the journal has to outlive the component.
  explicit Recorder(Lines& journal) : journal_(journal) {}
  void OnTriggerEnter(Collider& other) override { Write("Enter", other); }
  void OnTriggerStay(Collider& other) override { Write("Stay", other); }
  void OnTriggerExit(Collider& other) override { Write("Exit", other); }

 private:
  void Write(const char* hook, Collider& other) {
    journal_.push_back(gameObject.name + "." + hook + "(" + other.gameObject.name + ")");
  }
  Lines& journal_;
};

// A trigger box at the origin and a ball with a rigid body out of its reach; one frame is one fixed step.
class TriggerTest : public ::testing::Test {
 protected:
  // Frame and fixed step get the same length, so each Step() call gives one round of hooks.
  void SetUp() override { world.fixedDelta = world.time.fixedDeltaTime; }

  // The recorder goes on first, so its line is written before a component added later gets the
  // same hook.
  SceneObject& Object(const char* name, Vec3 position, SceneObject* parent = nullptr) {
    SceneObject& o = Place(world, name, position, parent);
    o.AddComponent<Recorder>(journal);
    return o;
  }
  Lines Step() {
    // Clearing first means the returned copy holds the lines of this step alone.
    journal.clear();
    world.Step();
    return journal;
  }

  // The order of these members matters. The journal comes before the world, so it is destroyed
  // after the recorders that refer to it. The zone's box is made before the ball's sphere, which
  // is why the zone's line comes first in the expected pairs.
  Lines journal;
  World world;
  SceneObject& zone = Object("zone", {0, 0, 0});
  // The lambda sets the trigger flag while the member is being initialized, so the box is ready
  // before the ball exists.
  BoxCollider& zoneBox = [this]() -> BoxCollider& {
    BoxCollider& box = AddBox(zone, {2, 2, 2});
    box.isTrigger = true;
    return box;
  }();
  SceneObject& ball = Object("ball", {5, 0, 0});
  SphereCollider& ballSphere = AddSphere(ball, 0.5f);
  Rigidbody& ballBody = [this]() -> Rigidbody& {
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    // Kinematic, so the ball stays where a test puts it and neither gravity nor velocity moves it.
    body.isKinematic = true;
    return body;
  }();
};

TEST_F(TriggerTest, EnterStayExitAsTheBallMovesThrough) {
  EXPECT_EQ(Step(), Lines{});
  ball.transform.SetPosition({1.4f, 0, 0});  // just touching: 1.4 - 0.5 < 1
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
  ball.transform.SetPosition({0, 0, 0});
  EXPECT_EQ(Step(), (Lines{"zone.Stay(ball)", "ball.Stay(zone)"}));
  EXPECT_EQ(Step(), (Lines{"zone.Stay(ball)", "ball.Stay(zone)"}));
  // 1.6 - 0.5 = 1.1 is above the box's top at 1, so contact ends and Exit comes once.
  ball.transform.SetPosition({0, 1.6f, 0});
  EXPECT_EQ(Step(), (Lines{"zone.Exit(ball)", "ball.Exit(zone)"}));
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, VelocityCarriesTheBallIn) {
  ballBody.isKinematic = false;
  ballBody.useGravity = false;
  ballBody.velocity = {-50, 0, 0};  // one unit per step: x = 4, 3, 2 miss the box, x = 1 touches it
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
  // Enter comes in the same step that brings the ball to x = 1, so touching is tested after bodies
  // have moved.
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
  EXPECT_NEAR(ball.transform.Position().x, 1.0f, 1e-4f);
}

TEST_F(TriggerTest, NothingBetweenObjectsWithoutARigidBody) {
  ball.transform.SetPosition({0, 0, 0});
  // A disabled body counts as none: the two shapes overlap but no pair is made until it is enabled
  // again.
  ballBody.SetEnabled(false);
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
  ballBody.SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
  // Losing the body ends the pair with Exit on both sides, because both colliders are still there
  // to be told about.
  world.DestroyImmediate(ballBody);
  EXPECT_EQ(Step(), (Lines{"zone.Exit(ball)", "ball.Exit(zone)"}));
  zone.AddComponent<Rigidbody>().isKinematic = true;  // either side may carry the body
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
}

TEST_F(TriggerTest, NothingWithoutATrigger) {
  zoneBox.isTrigger = false;
  ball.transform.SetPosition({0, 0, 0});
  EXPECT_EQ(Step(), Lines{});
  // The flag is a plain field changed between steps. The next step has to notice it and start or
  // end the pair, although nothing moved.
  zoneBox.isTrigger = true;
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
  zoneBox.isTrigger = false;
  EXPECT_EQ(Step(), (Lines{"zone.Exit(ball)", "ball.Exit(zone)"}));
}

TEST_F(TriggerTest, TwoTriggersMeetWhenOneHasABody) {
  ballSphere.isTrigger = true;
  ball.transform.SetPosition({0, 0, 0});
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
  // Two triggers still make one pair, not one for each trigger, and each side hears Enter once.
  EXPECT_EQ(world.Service<PhysicsWorld>().TriggerPairCount(), 1u);
}

TEST_F(TriggerTest, DisablingTheColliderEndsWithExitOnBothSides) {
  ball.transform.SetPosition({0, 0, 0});
  Step();
  // Only the collider is off; the ball's object stays active, so its recorder still hears Exit.
  ballSphere.SetEnabled(false);
  EXPECT_EQ(Step(), (Lines{"zone.Exit(ball)", "ball.Exit(zone)"}));
  EXPECT_EQ(Step(), Lines{});
  ballSphere.SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
}

TEST_F(TriggerTest, DeactivatingAnObjectSendsExitToTheOtherSideOnly) {
  ball.transform.SetPosition({0, 0, 0});
  Step();
  // The recorder of an inactive object gets no hooks, so the ball's own Exit line is absent while
  // the zone still hears that it left.
  ball.SetActive(false);
  EXPECT_EQ(Step(), Lines{"zone.Exit(ball)"});
  EXPECT_EQ(Step(), Lines{});
  ball.SetActive(true);
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)"}));
  zone.SetActive(false);
  EXPECT_EQ(Step(), Lines{"ball.Exit(zone)"});
}

// A destroyed collider ends its pairs quietly: the survivor hears nothing.
TEST_F(TriggerTest, DestroyedObjectLeavesWithoutExit) {
  ball.transform.SetPosition({0, 0, 0});
  Step();
  world.Destroy(ball);
  EXPECT_EQ(Step(), (Lines{"zone.Stay(ball)", "ball.Stay(zone)"}));  // it keeps working until the frame ends
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(world.Service<PhysicsWorld>().TriggerPairCount(), 0u);

  SceneObject& next = Object("next", {0, 0, 0});
  AddSphere(next, 0.5f);
  next.AddComponent<Rigidbody>().isKinematic = true;
  EXPECT_EQ(Step(), (Lines{"zone.Enter(next)", "next.Enter(zone)"}));
  // Destroying just the collider is as quiet as destroying the object: neither the zone nor
  // "next", both still active, hears Exit.
  world.DestroyImmediate(zoneBox);
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, HooksFollowCreationOrderWithExitsFirst) {
  SceneObject& second = Object("second", {5, 5, 0});
  AddSphere(second, 0.5f);
  second.AddComponent<Rigidbody>().isKinematic = true;
  // The second ball is moved in before the first, so the expected order shows that creation
  // decides, not the order of moves. The two balls also touch each other, but neither is a
  // trigger, so no lines come from that.
  second.transform.SetPosition({0, 0.5f, 0});
  ball.transform.SetPosition({0, -0.5f, 0});
  EXPECT_EQ(Step(), (Lines{"zone.Enter(ball)", "ball.Enter(zone)", "zone.Enter(second)", "second.Enter(zone)"}));
  ball.transform.SetPosition({5, 0, 0});
  EXPECT_EQ(Step(), (Lines{"zone.Exit(ball)", "ball.Exit(zone)", "zone.Stay(second)", "second.Stay(zone)"}));
}

TEST_F(TriggerTest, ChildColliderReportsToItsBodysObjectToo) {
  SceneObject& hand = Object("hand", {5, 0, 0});
  hand.AddComponent<Rigidbody>().isKinematic = true;
  // The finger starts at the hand's place, so moving the hand to the origin brings it into the
  // zone.
  SceneObject& finger = Object("finger", {5, 0, 0}, &hand);
  AddSphere(finger, 0.25f);
  hand.transform.SetPosition({0, 0, 0});
  // The zone hears once, about the collider that touched it. On the other side both the finger and
  // the hand that carries the body are told.
  EXPECT_EQ(Step(), (Lines{"zone.Enter(finger)", "finger.Enter(zone)", "hand.Enter(zone)"}));
}

TEST_F(TriggerTest, HookMayDestroyTheOtherSide) {
  class Eraser : public Component {
   public:
    void OnTriggerEnter(Collider& other) override { GetWorld().DestroyImmediate(other.gameObject); }
  };
  // The zone's recorder was added earlier, so it writes its line before this component destroys
  // the ball.
  zone.AddComponent<Eraser>();
  ball.transform.SetPosition({0, 0, 0});
  // The ball is gone before its own turn, so the rest of the pair's hooks must be dropped instead
  // of being called on a destroyed object.
  EXPECT_EQ(Step(), Lines{"zone.Enter(ball)"});
  EXPECT_EQ(world.Find("ball"), nullptr);
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, MeshTriggerTouchesABall) {
  SceneObject& plate = Object("plate", {0, 0, 10});
  AddQuad(plate).isTrigger = true;
  // The ball is 0.4 from the plate, within its radius of 0.5; at 9.4 the gap is 0.6. The point
  // (0.5, 0.5) lies on the diagonal shared by both triangles, yet Enter comes once.
  ball.transform.SetPosition({0.5f, 0.5f, 9.6f});
  EXPECT_EQ(Step(), (Lines{"ball.Enter(plate)", "plate.Enter(ball)"}));  // the ball's collider is the older
  ball.transform.SetPosition({0.5f, 0.5f, 9.4f});
  EXPECT_EQ(Step(), (Lines{"ball.Exit(plate)", "plate.Exit(ball)"}));
}

// The Bullet shape behind each collider must match its fields and pose, or contacts come early or late.
struct TouchCase {
  const char* name;
  std::function<void(SceneObject&)> build;  // a trigger at the origin
  Vec3 ball;                                // where a ball of radius 0.25 with a body sits
  bool touches;
};

const TouchCase TOUCH_CASES[] = {
    {"box turned: its corner reaches out",
     [](SceneObject& o) {
       // The corner now points along x and reaches sqrt(2) = 1.414, past the ball's near side at
       // 1.3 - 0.25 = 1.05.
       o.transform.SetRotation(Euler(0, 45, 0));
       AddBox(o, {2, 2, 2});
     },
     {1.3f, 0, 0},
     true},
    {"box square: it does not",
     [](SceneObject& o) {
       // Without the turn the face is at 1, short of 1.05.
       AddBox(o, {2, 2, 2});
     },
     {1.3f, 0, 0},
     false},
    {"box turned: its corner has gone",
     [](SceneObject& o) {
       // The ball is 1.414 from the origin along a diagonal where the turned box has a face at 1;
       // its near side is at 1.164. Unturned, the box would have a corner right there.
       o.transform.SetRotation(Euler(0, 45, 0));
       AddBox(o, {2, 2, 2});
     },
     {1, 0, 1},
     false},
    {"box off centre",
     [](SceneObject& o) {
       // The box spans z = 1.5 to 2.5 and the ball begins at 2.45.
       AddBox(o, {1, 1, 1}, {0, 0, 2});
     },
     {0, 0, 2.7f},
     true},
    {"box off centre, not at the origin",
     [](SceneObject& o) {
       AddBox(o, {1, 1, 1}, {0, 0, 2});
     },
     {0, 0, 0},
     false},
    {"sphere scaled",
     [](SceneObject& o) {
       // As in casts, the largest factor sets the radius: 0.5 * 3 = 1.5, although the scale along
       // x is 1.
       o.transform.SetLocalScale({1, 3, 1});
       AddSphere(o, 0.5f);
     },
     {1.6f, 0, 0},
     true},
    {"capsule along x", [](SceneObject& o) { AddCapsule(o, 0.5f, 4, 0); }, {1.9f, 0, 0}, true},
    {"capsule along y", [](SceneObject& o) { AddCapsule(o, 0.5f, 4, 1); }, {1.9f, 0, 0}, false},
    {"capsule along z", [](SceneObject& o) { AddCapsule(o, 0.5f, 4, 2); }, {0, 0, 1.9f}, true},
    {"mesh scaled",
     [](SceneObject& o) {
       // The half side of 2 covers (1.8, 1.8), and the height of 0.2 is within the ball's radius.
       // The ball is on the +z side, behind the quad's front, so contact does not depend on the
       // facing.
       o.transform.SetLocalScale({2, 2, 2});
       AddQuad(o);
     },
     {1.8f, 1.8f, 0.2f},
     true},
    {"mesh unscaled", [](SceneObject& o) { AddQuad(o); }, {1.8f, 1.8f, 0.2f}, false},
    {"mesh mirrored",
     [](SceneObject& o) {
       o.transform.SetLocalScale({-2, 2, 2});
       AddQuad(o);
     },
     {-1.8f, 1.8f, 0.2f},
     true},
};

TEST(TriggerShapeTest, EachShapeTouchesWhereItIs) {
  for (const TouchCase& c : TOUCH_CASES) {
    SCOPED_TRACE(c.name);
    World world;
    SceneObject& trigger = world.CreateObject("trigger");
    c.build(trigger);
    // Looking up the base class finds whichever kind of collider the case added.
    trigger.GetComponent<Collider>()->isTrigger = true;
    SceneObject& ball = Place(world, "ball", c.ball);
    AddSphere(ball, 0.25f);
    ball.AddComponent<Rigidbody>().isKinematic = true;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    // Physics is stepped directly, without a world frame, and the kinematic ball stays in place,
    // so the count reflects the shapes as they were built.
    physics.OnFixedStep(0.02f);
    EXPECT_EQ(physics.TriggerPairCount(), c.touches ? 1u : 0u);
  }
}

}  // namespace

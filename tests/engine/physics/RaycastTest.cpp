/*
 * Checks ray and sphere casts against worked-out answers. A table of single-collider scenes covers
 * point, normal and distance for each shape; a fixture with spheres along +z then covers order,
 * layers, enabled state, triggers and moved objects. The mesh tests compare casts with a plain
 * loop over the triangles of a globe and drop worlds right after giving them a large mesh. Tests
 * build their own World and query its PhysicsWorld directly, without stepping it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/Near.h"

using namespace engine;
using namespace physics_test;

namespace {

// An infinite reach leaves the shape alone to decide whether a cast hits.
constexpr float FAR = std::numeric_limits<float>::infinity();
constexpr float TOLERANCE = 1e-4f;

// One scene and the answer expected from one cast into it. The direction need not have unit
// length, and the expected normal is normalized before it is compared. For a miss, distance, point
// and normal are not looked at.
struct CastCase {
  const char* name;
  std::function<void(World&)> build;
  Vec3 origin;
  Vec3 direction;
  float radius;  // 0: a ray
  bool hits;
  float distance;
  Vec3 point;
  Vec3 normal;
};

// Every shape sits five units down +z unless the case says otherwise.
const CastCase CAST_CASES[] = {
    {"sphere",
     [](World& w) {
       AddSphere(Place(w, "s", {0, 0, 5}), 0.5f);
     },
     {0, 0, 0},
     {0, 0, 1},
     0,
     true,
     4.5f,
     {0, 0, 4.5f},
     {0, 0, -1}},
    {"sphere off axis",
     [](World& w) {
       // The ray passes 0.3 from the centre, so it meets the surface sqrt(0.25 - 0.09) = 0.4
       // before it, at 4.6. The direction has length 2, yet the distance is expected in world
       // units, not in multiples of the direction.
       AddSphere(Place(w, "s", {0, 0, 5}), 0.5f);
     },
     {0.3f, 0, 0},
     {0, 0, 2},
     0,
     true,
     4.6f,
     {0.3f, 0, 4.6f},
     {0.6f, 0, -0.8f}},
    {"sphere takes the largest scale axis",
     [](World& w) {
       SceneObject& o = Place(w, "s", {0, 0, 5});
       // A sphere stays round under uneven scale: the largest factor, 3, makes the radius 1.5 and
       // the hit 5 - 1.5 = 3.5, although the ray runs along an axis whose scale is 1.
       o.transform.SetLocalScale({1, 3, 1});
       AddSphere(o, 0.5f);
     },
     {0, 0, 0},
     {0, 0, 1},
     0,
     true,
     3.5f,
     {0, 0, 3.5f},
     {0, 0, -1}},
    {"sphere centre turns with the object",
     [](World& w) {
       SceneObject& o = Place(w, "s", {0, 0, 5});
       // A quarter turn about y carries the local centre (0, 0, 1) to +x, so the sphere sits at
       // (1, 0, 5). A ray at x = 1 would miss it if the centre were not turned.
       o.transform.SetRotation(Euler(0, 90, 0));
       AddSphere(o, 0.5f, {0, 0, 1});
     },
     {1, 0, 0},
     {0, 0, 1},
     0,
     true,
     4.5f,
     {1, 0, 4.5f},
     {0, 0, -1}},
    {"sphere missed beside",
     [](World& w) {
       // 0.6 from the axis is outside the radius of 0.5.
       AddSphere(Place(w, "s", {0, 0, 5}), 0.5f);
     },
     {0.6f, 0, 0},
     {0, 0, 1},
     0,
     false,
     0,
     {},
     {}},
    {"sphere behind the ray",
     [](World& w) {
       AddSphere(Place(w, "s", {0, 0, 5}), 0.5f);
     },
     {0, 0, 0},
     {0, 0, -1},
     0,
     false,
     0,
     {},
     {}},
    {"ray from inside a sphere",
     [](World& w) {
       // A ray that starts inside does not report the far wall at z = 5.5.
       AddSphere(Place(w, "s", {0, 0, 5}), 0.5f);
     },
     {0, 0, 5},
     {0, 0, 1},
     0,
     false,
     0,
     {},
     {}},
    {"box face",
     [](World& w) {
       // The ray runs 0.1 inside two edges, so a box slightly too small would be missed. The near
       // face is at 5 - 1 = 4.
       AddBox(Place(w, "b", {0, 0, 5}), {2, 2, 2});
     },
     {0.9f, 0.9f, 0},
     {0, 0, 1},
     0,
     true,
     4.0f,
     {0.9f, 0.9f, 4},
     {0, 0, -1}},
    {"box side face",
     [](World& w) {
       AddBox(Place(w, "b", {0, 0, 5}), {2, 2, 2});
     },
     {-4, 0.5f, 5},
     {1, 0, 0},
     0,
     true,
     3.0f,
     {-1, 0.5f, 5},
     {-1, 0, 0}},
    {"box turned 45 degrees",
     [](World& w) {
       SceneObject& o = Place(w, "b", {0, 0, 5});
       // The turned box points an edge at the ray's origin, sqrt(2) = 1.414214 in front of the
       // centre. The face slopes back at 45 degrees, so at x = 0.2 it is 0.2 further away: 5 -
       // 1.414214 + 0.2 = 3.785786.
       o.transform.SetRotation(Euler(0, 45, 0));
       AddBox(o, {2, 2, 2});
     },
     {0.2f, 0, 0},
     {0, 0, 1},
     0,
     true,
     3.785786f,
     {0.2f, 0, 3.785786f},
     {0.707107f, 0, -0.707107f}},
    {"box with centre and scale",
     [](World& w) {
       SceneObject& o = Place(w, "b", {0, 0, 5});
       // Scale applies to the centre as well as the size: the centre moves 0.25 * 4 = 1 to z = 6,
       // the half depth is 0.5 * 4 = 2, and the front face is at 4.
       o.transform.SetLocalScale({1, 1, 4});
       AddBox(o, {1, 1, 1}, {0, 0, 0.25f});
     },
     {0, 0, 0},
     {0, 0, 1},
     0,
     true,
     4.0f,
     {0, 0, 4},
     {0, 0, -1}},
    {"ray from inside a box",
     [](World& w) {
       AddBox(Place(w, "b", {0, 0, 5}), {2, 2, 2});
     },
     {0, 0, 5},
     {0, 0, 1},
     0,
     false,
     0,
     {},
     {}},
    {"capsule side",
     [](World& w) {
       // The straight part reaches 1 - 0.5 = 0.5 up and down, so y = 0.2 meets the cylinder. The
       // normal has no y part, and the distance is that of a circle passed 0.3 off its centre: 5 -
       // 0.4.
       AddCapsule(Place(w, "c", {0, 0, 5}), 0.5f, 2, 1);
     },
     {0.3f, 0.2f, 0},
     {0, 0, 1},
     0,
     true,
     4.6f,
     {0.3f, 0.2f, 4.6f},
     {0.6f, 0, -0.8f}},
    {"capsule cap along x",
     [](World& w) {
       // Half the height less the radius puts the cap's centre at x = 1. The ray passes 0.2 beside
       // it, so it hits sqrt(0.25 - 0.04) = 0.458258 before z = 5, with a normal x of 0.2 / 0.5 =
       // 0.4.
       AddCapsule(Place(w, "c", {0, 0, 5}), 0.5f, 3, 0);
     },
     {1.2f, 0, 0},
     {0, 0, 1},
     0,
     true,
     4.541742f,
     {1.2f, 0, 4.541742f},
     {0.4f, 0, -0.916515f}},
    {"capsule end along z",
     [](World& w) {
       // Seen end on, the tip is half the full height away from the centre: 5 - 1.5 = 3.5.
       AddCapsule(Place(w, "c", {0, 0, 5}), 0.5f, 3, 2);
     },
     {0, 0, 0},
     {0, 0, 1},
     0,
     true,
     3.5f,
     {0, 0, 3.5f},
     {0, 0, -1}},
    {"capsule shorter than its width is a sphere",
     [](World& w) {
       SceneObject& o = Place(w, "c", {0, 0, 5});
       // The scale across the axis doubles the radius to 1 while the height stays 1, less than the
       // width of 2. The straight part must shrink to nothing rather than go negative, leaving a
       // sphere of radius 1: at y = 0.9 the hit is 5 - sqrt(1 - 0.81) = 4.564110.
       o.transform.SetLocalScale({2, 1, 1});
       AddCapsule(o, 0.5f, 1, 1);
     },
     {0, 0.9f, 0},
     {0, 0, 1},
     0,
     true,
     4.564110f,
     {0, 0.9f, 4.564110f},
     {0, 0.9f, -0.435890f}},
    {"mesh front",
     [](World& w) {
       // This point lies below the diagonal, in the second of the quad's two triangles.
       AddQuad(Place(w, "m", {0, 0, 5}));
     },
     {0.5f, -0.5f, 0},
     {0, 0, 1},
     0,
     true,
     5.0f,
     {0.5f, -0.5f, 5},
     {0, 0, -1}},
    {"mesh from behind",
     [](World& w) {
       // The ray meets the back of the quad, which queries skip while queriesHitBackfaces keeps
       // its default.
       AddQuad(Place(w, "m", {0, 0, 5}));
     },
     {0, 0, 10},
     {0, 0, -1},
     0,
     false,
     0,
     {},
     {}},
    {"mesh scaled and turned",
     [](World& w) {
       SceneObject& o = Place(w, "m", {0, 0, 5});
       // Scaling by 2 moves the edges from 1 to 2, so (1.5, 1.5) hits only if the mesh's scale is
       // applied.
       o.transform.SetLocalScale({2, 2, 2});
       o.transform.SetRotation(Euler(0, 0, 90));
       AddQuad(o);
     },
     {1.5f, 1.5f, 0},
     {0, 0, 1},
     0,
     true,
     5.0f,
     {1.5f, 1.5f, 5},
     {0, 0, -1}},
    {"mesh mirrored keeps its front",
     [](World& w) {
       SceneObject& o = Place(w, "m", {0, 0, 5});
       // A negative factor on one axis reverses the winding of the transformed corners. The cast
       // must make up for that, or the quad would seem to face +z and be skipped.
       o.transform.SetLocalScale({-2, 2, 2});
       AddQuad(o);
     },
     {1.5f, 0.5f, 0},
     {0, 0, 1},
     0,
     true,
     5.0f,
     {1.5f, 0.5f, 5},
     {0, 0, -1}},
    {"mesh scaled, missed past its edge",
     [](World& w) {
       SceneObject& o = Place(w, "m", {0, 0, 5});
       // The half sides become 2 and 0.5: x = 1.5 is within the quad but y = 0.6 is past its edge,
       // so each axis needs its own factor.
       o.transform.SetLocalScale({2, 0.5f, 1});
       AddQuad(o);
     },
     {1.5f, 0.6f, 0},
     {0, 0, 1},
     0,
     false,
     0,
     {},
     {}},

    {"sphere cast on sphere",
     [](World& w) {
       // The distance is how far the moving centre travels, 5 - 1 - 0.5 = 3.5, while the point
       // lies on the target's surface, at z = 4.
       AddSphere(Place(w, "s", {0, 0, 5}), 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     0.5f,
     true,
     3.5f,
     {0, 0, 4},
     {0, 0, -1}},
    {"sphere cast grazing a sphere",
     [](World& w) {
       // The centres are 1.2 apart sideways and touch at 1 + 0.5 = 1.5, so the cast stops
       // sqrt(2.25 - 1.44) = 0.9 before z = 5. The normal is (1.2, 0, -0.9) / 1.5, and the point
       // lies one target radius along it from the target's centre.
       AddSphere(Place(w, "s", {0, 0, 5}), 1);
     },
     {1.2f, 0, 0},
     {0, 0, 1},
     0.5f,
     true,
     4.1f,
     {0.8f, 0, 4.4f},
     {0.8f, 0, -0.6f}},
    {"sphere cast on box face",
     [](World& w) {
       AddBox(Place(w, "b", {0, 0, 5}), {2, 2, 2});
     },
     {0, 0, 0},
     {0, 0, 1},
     0.5f,
     true,
     3.5f,
     {0, 0, 4},
     {0, 0, -1}},
    {"sphere cast on box edge a ray misses",
     [](World& w) {
       // The centre passes 0.3 outside the edge at x = 1, z = 4. It touches sqrt(0.25 - 0.09) =
       // 0.4 before the edge, at 3.6, and the normal points from the edge to the sphere's centre,
       // not along a face.
       AddBox(Place(w, "b", {0, 0, 5}), {2, 2, 2});
     },
     {1.3f, 0, 0},
     {0, 0, 1},
     0.5f,
     true,
     3.6f,
     {1, 0, 4},
     {0.6f, 0, -0.8f}},
    {"sphere cast on box corner",
     [](World& w) {
       // The path is 0.2 outside the corner on both x and y, which leaves sqrt(0.25 - 0.08) =
       // 0.412311 along z. Growing the box by the radius without rounding its corners would give
       // 3.5 instead.
       AddBox(Place(w, "b", {0, 0, 5}), {2, 2, 2});
     },
     {1.2f, 1.2f, 0},
     {0, 0, 1},
     0.5f,
     true,
     4 - 0.412311f,
     {1, 1, 4},
     {0.4f, 0.4f, -0.824621f}},
    {"sphere cast on capsule",
     [](World& w) {
       // Both radii count: 5 - 0.5 - 0.5 = 4.
       AddCapsule(Place(w, "c", {0, 0, 5}), 0.5f, 2, 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     0.5f,
     true,
     4.0f,
     {0, 0, 4.5f},
     {0, 0, -1}},
    {"sphere cast on mesh face",
     [](World& w) {
       AddQuad(Place(w, "m", {0, 0, 5}));
     },
     {0, 0, 0},
     {0, 0, 1},
     0.5f,
     true,
     4.5f,
     {0, 0, 5},
     {0, 0, -1}},
    {"sphere cast on mesh edge",
     [](World& w) {
       // The path is beside the quad, so no face is met; the edge at x = 1 is touched 0.4 before z
       // = 5.
       AddQuad(Place(w, "m", {0, 0, 5}));
     },
     {1.3f, 0, 0},
     {0, 0, 1},
     0.5f,
     true,
     4.6f,
     {1, 0, 5},
     {0.6f, 0, -0.8f}},
    {"sphere cast starting inside a box",
     [](World& w) {
       // The centre is still in front of the face at z = 4, but the sphere reaches 4.3. A cast
       // that starts out overlapping a collider does not report it.
       AddBox(Place(w, "b", {0, 0, 5}), {2, 2, 2});
     },
     {0, 0, 3.8f},
     {0, 0, 1},
     0.5f,
     false,
     0,
     {},
     {}},
    {"sphere cast starting on a mesh",
     [](World& w) {
       // 4.8 + 0.5 goes past the quad at z = 5, and the same rule holds for a mesh: an overlap at
       // the start is no hit.
       AddQuad(Place(w, "m", {0, 0, 5}));
     },
     {0, 0, 4.8f},
     {0, 0, 1},
     0.5f,
     false,
     0,
     {},
     {}},
};

TEST(PhysicsCastTest, EachShapeGivesPointNormalAndDistance) {
  for (const CastCase& c : CAST_CASES) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps the colliders of earlier cases out of the way.
    World world;
    c.build(world);
    RaycastHit hit;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    const bool found = c.radius > 0 ? physics.SphereCast(c.origin, c.radius, c.direction, FAR, Physics::ALL_LAYERS, hit)
                                    : physics.Raycast(c.origin, c.direction, FAR, Physics::ALL_LAYERS, hit);
    // This stops the test at the first wrong case, since a hit that was not filled in has nothing
    // to compare.
    ASSERT_EQ(found, c.hits);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, TOLERANCE);
    EXPECT_TRUE(support::Near(hit.point, c.point, TOLERANCE));
    EXPECT_TRUE(support::Near(hit.normal, glm::normalize(c.normal), TOLERANCE));
    ASSERT_TRUE(hit.collider);
    // With no rigid body in these scenes, the reported transform is the one of the collider's own
    // object.
    EXPECT_EQ(hit.transform.Get(), &hit.collider->transform);
  }
}

// The limit applies to the distance travelled: the ray needs 4.5, the sphere cast 5 - 0.5 - 0.5 =
// 4, and each is tried 0.1 below and above. A direction of zero length gives no hit, even with
// infinite reach.
TEST(PhysicsCastTest, MaxDistanceStopsShortOfTheHit) {
  World world;
  AddSphere(Place(world, "s", {0, 0, 5}), 0.5f);
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, Physics::ALL_LAYERS, hit));
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, Physics::ALL_LAYERS, hit));
  EXPECT_FALSE(physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f, Physics::ALL_LAYERS, hit));
  EXPECT_TRUE(physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 4.1f, Physics::ALL_LAYERS, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, FAR, Physics::ALL_LAYERS, hit));
}

TEST(PhysicsCastTest, BackfacesAreHitOnlyWhenAsked) {
  World world;
  AddQuad(Place(world, "m", {0, 0, 5}));
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  physics.queriesHitBackfaces = true;
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 10}, {0, 0, -1}, FAR, Physics::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.distance, 5.0f, TOLERANCE);
  // The normal is turned towards the caster: here it is +z, although the quad's front faces -z.
  EXPECT_TRUE(support::Near(hit.normal, Vec3(0, 0, 1), TOLERANCE));
  ASSERT_TRUE(physics.SphereCast({0, 0, 10}, 0.5f, {0, 0, -1}, FAR, Physics::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.distance, 4.5f, TOLERANCE);
}

// A row of spheres down +z, each on its own layer; the fixture shows which one a query found.
class PhysicsQueryTest : public ::testing::Test {
 protected:
  // The layer is set before the collider is added, and the returned object lets a test change
  // either later.
  SceneObject& Target(const char* name, float z, int layer) {
    SceneObject& o = Place(world, name, {0, 0, z});
    o.layer = layer;
    AddSphere(o, 0.5f);
    return o;
  }
  // Looks from the origin along +z and returns the name of the object hit, or "none", so that a
  // test can state its expectation as one word.
  std::string FirstHit(int mask = Physics::ALL_LAYERS) {
    RaycastHit hit;
    if (!physics.Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, FAR, mask, hit)) return "none";
    return hit.collider->gameObject.name;
  }
  World world;
  // Must stay below world, because members are initialized in the order they are declared and this
  // one is taken from it.
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
};

TEST_F(PhysicsQueryTest, NearestOfSeveralWhateverTheOrderTheyWereMade) {
  Target("d", 9, 0);
  Target("b", 5, 0);
  Target("c", 7, 0);
  Target("e", 11, 0);
  EXPECT_EQ(FirstHit(), "b");
  // The results come sorted by distance, not by creation. The surface of "e" is at 11 - 0.5 =
  // 10.5, past the limit of 10, so three remain.
  const auto all = physics.RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}}, 10, Physics::ALL_LAYERS);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject.name, "b");
  EXPECT_EQ(all[1].collider->gameObject.name, "c");
  EXPECT_EQ(all[2].collider->gameObject.name, "d");
  EXPECT_NEAR(all[2].distance, 8.5f, TOLERANCE);
}

TEST_F(PhysicsQueryTest, MasksChooseLayers) {
  Target("near", 5, 17);
  Target("far", 9, 0);
  // ALL_LAYERS does include IGNORE_RAYCAST; it is DEFAULT_RAYCAST_LAYERS, used at the end of this
  // test, that leaves it out.
  Target("farthest", 13, Layers::IGNORE_RAYCAST);
  struct {
    int mask;
    const char* expected;
  } const cases[] = {
      {Physics::ALL_LAYERS, "near"},
      {Layers::Mask(0), "far"},
      {Layers::Mask(17), "near"},
      {Layers::Mask(0) | Layers::Mask(17), "near"},
      {Layers::Mask(Layers::IGNORE_RAYCAST), "farthest"},
      {Layers::Mask(3), "none"},
      {0, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstHit(c.mask), c.expected) << "mask " << c.mask;
  // Writing the layer field is enough: the next query must see the new value without any other
  // call.
  world.Find("near")->layer = Layers::IGNORE_RAYCAST;
  world.Find("far")->layer = Layers::IGNORE_RAYCAST;
  EXPECT_EQ(FirstHit(Physics::DEFAULT_RAYCAST_LAYERS), "none");
}

TEST_F(PhysicsQueryTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  SceneObject& parent = Place(world, "parent", {0, 0, 0});
  SceneObject& near = Place(world, "near", {0, 0, 5}, &parent);
  SphereCollider& collider = AddSphere(near, 0.5f);
  Target("far", 9, 0);
  EXPECT_EQ(FirstHit(), "near");

  // The sphere behind shows that the near one was skipped and did not end the search. Each change
  // must show in the very next query.
  collider.SetEnabled(false);
  EXPECT_EQ(FirstHit(), "far");
  collider.SetEnabled(true);
  EXPECT_EQ(FirstHit(), "near");

  near.SetActive(false);
  EXPECT_EQ(FirstHit(), "far");
  near.SetActive(true);
  // The child's own active flag stays on; an inactive parent is enough to hide its collider.
  parent.SetActive(false);
  EXPECT_EQ(FirstHit(), "far");
  parent.SetActive(true);
  EXPECT_EQ(FirstHit(), "near");

  world.DestroyImmediate(collider);
  EXPECT_EQ(FirstHit(), "far");
  world.DestroyImmediate(*world.Find("far"));
  EXPECT_EQ(FirstHit(), "none");
  // Destroyed colliders must also leave the physics world's own count, not merely be skipped by
  // queries.
  EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsQueryTest, TriggersAreHitUnlessTurnedOff) {
  Target("zone", 5, 0).GetComponent<SphereCollider>()->isTrigger = true;
  Target("wall", 9, 0);
  EXPECT_EQ(FirstHit(), "zone");
  // With triggers off, the ray passes through the zone and goes on to the wall.
  physics.queriesHitTriggers = false;
  EXPECT_EQ(FirstHit(), "wall");
}

TEST_F(PhysicsQueryTest, MovedObjectIsHitAtItsNewPlaceWithoutAStep) {
  SceneObject& parent = Place(world, "parent", {0, 0, 0});
  SceneObject& ball = Place(world, "ball", {0, 0, 5}, &parent);
  SphereCollider& sphere = AddSphere(ball, 0.5f);
  EXPECT_EQ(FirstHit(), "ball");

  // No step runs between a move and the next query, so the query itself has to pick up changed
  // transforms.
  ball.transform.SetPosition({0, 10, 5});
  EXPECT_EQ(FirstHit(), "none");
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, 0, 1}, FAR, Physics::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.distance, 4.5f, TOLERANCE);

  parent.transform.SetPosition({0, -10, 3});  // the child follows its parent
  // The ball keeps its offset (0, 10, 5) from the parent, so it is now at (0, 0, 8) and is hit at
  // 7.5.
  ASSERT_TRUE(physics.Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, FAR, Physics::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.distance, 7.5f, TOLERANCE);

  parent.transform.SetPosition({0, 0, 3});
  // Takes out the sideways offset of 10 left by the earlier move, so that scaling the parent keeps
  // the ball on the ray.
  ball.transform.SetLocalPosition({0, 0, 5});
  parent.transform.SetLocalScale({4, 4, 4});  // the parent's scale moves and grows the ball
  ASSERT_TRUE(physics.Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, FAR, Physics::ALL_LAYERS, hit));
  // The local offset of 5 grows to 20 and the radius of 0.5 to 2, starting from the parent at z =
  // 3.
  EXPECT_NEAR(hit.distance, 3 + 20 - 2, TOLERANCE);

  // A new radius goes through the same scale, 1 * 4 = 4, and is seen at once although no transform
  // changed.
  sphere.SetRadius(1);
  ASSERT_TRUE(physics.Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, FAR, Physics::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.distance, 3 + 20 - 4, TOLERANCE);
}

TEST_F(PhysicsQueryTest, CompoundChildReportsTheBodysTransform) {
  SceneObject& body = Place(world, "body", {0, 0, 0});
  Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
  SceneObject& part = Place(world, "part", {0, 0, 5}, &body);
  AddSphere(part, 0.5f);
  RaycastHit hit;
  // Uses the static call instead of the world's service; it has to reach the same world.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, FAR, Physics::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider->gameObject.name, "part");
  EXPECT_EQ(hit.rigidbody.Get(), &rigidbody);
  // The collider names the part that was hit, while the transform is that of the object carrying
  // the rigid body.
  EXPECT_EQ(hit.transform.Get(), &body.transform);
}

TEST_F(PhysicsQueryTest, HitReadsAsNullOnceItsObjectIsGone) {
  Target("ball", 5, 0);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, FAR, Physics::ALL_LAYERS, hit));
  // The hit outlives the object, so its references must turn null rather than dangle.
  world.DestroyImmediate(*world.Find("ball"));
  EXPECT_FALSE(hit.collider);
  EXPECT_FALSE(hit.transform);
}

// The tree walk must find exactly what testing every triangle finds, scale and rotation included;
// the big globe's tree is built on a worker thread and waited for by the first cast.
TEST(PhysicsMeshTest, TreeAgreesWithEveryTriangleTested) {
  // A sphere touching an edge of the fine globe may report either neighbour's normal, a little apart.
  const struct {
    int rings, segments;
    float normalTolerance;
  } globes[] = {{16, 24, 1e-3f}, {48, 64, 1e-2f}};
  for (const auto& [rings, segments, normalTolerance] : globes) {
    SCOPED_TRACE(testing::Message() << rings << " x " << segments);
    World world;
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    Globe(1.0f, rings, segments, positions, indices);
    SceneObject& o = Place(world, "globe", {1, 2, 3});
    o.transform.SetRotation(Euler(20, 30, 40));
    // With uneven scale, distances in mesh space differ from world distances by direction, so a
    // tree walk that compared unconverted distances could pick the wrong triangle.
    o.transform.SetLocalScale({2.0f, 0.75f, 1.5f});
    o.AddComponent<MeshCollider>().SetTriangles(positions, indices);
    PhysicsWorld& physics = world.Service<PhysicsWorld>();

    std::vector<Vec3> corners;
    // The plain loop works on world corners, so it needs no scale or rotation handling and can
    // serve as the reference.
    for (const Vec3& p : positions) corners.push_back(o.transform.TransformPoint(p));
    // The fixed seed repeats the same casts in each run, so the cast number in a failure message
    // can be found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
      // Even casts are rays, odd ones are spheres of radius 0.3.
      const float radius = i % 2 == 0 ? 0.0f : 0.3f;
      // The globe reaches at most 2 from its centre, so a start 6 away is clear of it even with
      // the sphere's radius added.
      const Vec3 origin = Vec3(1, 2, 3) + glm::normalize(Vec3(spread(random), spread(random), spread(random))) * 6.0f;
      // The aim is up to 1.5 off the centre on each axis, which gives a mix of hits and misses.
      const Vec3 direction =
          glm::normalize(Vec3(1, 2, 3) + Vec3(spread(random), spread(random), spread(random)) * 0.5f - origin);
      const CastQuery query{origin, direction, 100.0f, radius, false};
      bool expected = false, touching = false;
      CastHit best;
      for (size_t t = 0; t < indices.size(); t += 3) {
        CastHit h;
        if (CastTriangle(query, corners[indices[t]], corners[indices[t + 1]], corners[indices[t + 2]], h, touching) &&
            (!expected || h.distance < best.distance)) {
          // Strictly nearer wins, so of several triangles at equal distance the first one is kept.
          best = h;
          // Three indices make a triangle: t = 6 is triangle 2.
          best.triangleIndex = static_cast<int>(t / 3);
          expected = true;
        }
      }
      RaycastHit hit;
      const bool found = radius > 0 ? physics.SphereCast(origin, radius, direction, 100.0f, Physics::ALL_LAYERS, hit)
                                    : physics.Raycast(origin, direction, 100.0f, Physics::ALL_LAYERS, hit);
      ASSERT_EQ(found, expected) << "cast " << i;
      if (!found) continue;
      ++hits;
      EXPECT_NEAR(hit.distance, best.distance, 1e-3f) << "cast " << i;
      EXPECT_TRUE(support::Near(hit.normal, best.normal, normalTolerance));
      // A sphere touching a shared edge or corner is equally far from several triangles, so the
      // index is compared for rays alone.
      if (radius == 0) {
        EXPECT_EQ(hit.triangleIndex, best.triangleIndex) << "cast " << i;
      }
    }
    // Agreement on misses alone would prove little, so more than 60 of the 200 casts have to hit.
    EXPECT_GT(hits, 60);
  }
}

// A collider whose tree is still being built may go at once.
TEST(PhysicsMeshTest, BigMeshGoneBeforeItsTreeIsUsed) {
  std::vector<Vec3> positions;
  std::vector<std::uint32_t> indices;
  Globe(1.0f, 48, 64, positions, indices);
  // Each world ends straight after the mesh is handed over, with no cast to wait for the tree. The
  // loop gives the unfinished build several chances to clash with the teardown.
  for (int i = 0; i < 3; ++i) {
    World world;
    Place(world, "globe", {0, 0, 0}).AddComponent<MeshCollider>().SetTriangles(positions, indices);
  }
  // A mesh made with no collider or world must still yield its shape when asked at once.
  EXPECT_NE(CollisionMesh::Create(positions, indices)->Shape(), nullptr);
}

}  // namespace

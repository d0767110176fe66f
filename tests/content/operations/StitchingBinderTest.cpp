/*
 * Checks the Stitching stage that Bind makes from a patient's wounds, first as data and then in
 * play. The data tests compare each stitch with the wound at the same index and look at the knots
 * cut from its thread. The stroke test adds a camera and a controller, starts the level and feeds
 * mouse input to the world step by step, then reads the result from blend shape weights: the
 * body's falls as the wound closes, the thread's rises.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/operations/StitchingBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/cutting/Stitching.h"
#include "game/ui/SwipeTutorial.h"

namespace {

using content::PatientBuilder;
using content::PatientParts;
using content::StitchingBinder;
using engine::Vec2;
using engine::Vec3;
using Orvanta::EDragAxis;
using Orvanta::Stitching;

// Real patients from the fruits folder, built into a world with the scene's hand hint.
class StitchingBinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    // The step counts in the stroke test go with this value: 41 steps of 0.05 come to 2.05, and 4
    // steps to 0.2.
    world.fixedDelta = 0.05f;
    // Made before any patient is bound. Bind is given only the parts, yet each stitch is expected
    // to point at this hint.
    hint = &world.CreateObject("SwipeTutorial").AddComponent<Orvanta::UI::SwipeTutorial>();
  }
  // The events and the operation table are static and outlive the fixture's world. They are
  // cleared here, while the world still exists, so that nothing a test left in them reaches the
  // next one.
  void TearDown() override {
    engine::Resources::SetRoot("");
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
  }

  PatientParts Build(const std::string& name) {
    PatientParts parts = PatientBuilder::Build(world, PatientBuilder::Load(name));
    parts.root->AddComponent<Orvanta::Fruit>();
    return parts;
  }

  engine::World world;
  Orvanta::UI::SwipeTutorial* hint = nullptr;
};

TEST_F(StitchingBinderTest, EveryBuiltWoundBecomesAStitchInItsOrder) {
  PatientParts parts = Build("Apple");
  ASSERT_EQ(parts.wounds.size(), 2u);
  Stitching& stitching = StitchingBinder::Bind(parts);
  ASSERT_EQ(stitching.stitches.size(), parts.wounds.size());
  for (size_t i = 0; i < parts.wounds.size(); ++i) {
    const content::PatientWound& wound = parts.wounds[i];
    const Stitching::Stitch& stitch = stitching.stitches[i];
    EXPECT_EQ(stitch.blendShapeIndex, wound.blendShapeIndex) << i;
    EXPECT_EQ(stitch.startPoint.Get(), &wound.start->transform) << i;
    EXPECT_EQ(stitch.endPoint.Get(), &wound.end->transform) << i;
    EXPECT_EQ(stitch.stitchSkinnedMesh.Get(), wound.thread.Get()) << i;
    EXPECT_EQ(stitch.swipeTutorial.Get(), hint) << i;
    EXPECT_EQ(stitch.speedFactor, wound.speedFactor) << i;
    EXPECT_EQ(stitch.axis, EDragAxis::X) << i;
    EXPECT_FALSE(stitch.isZeroClose) << "the builder's threads grow from 0 to 100, " << i;
    EXPECT_EQ(stitch.threadPath, wound.path) << i;
    ASSERT_NE(stitch.threadLine.Get(), nullptr) << i;
    EXPECT_EQ(stitch.threadLine->gameObject.Parent(), wound.object.Get()) << i;
  }
  EXPECT_TRUE(stitching.threadMeshBuilder);
  EXPECT_EQ(parts.root->GetComponent<Orvanta::Fruit>()->fruitSkinnedMesh.Get(), parts.bodyRenderer.Get());
}

TEST_F(StitchingBinderTest, BindingTwiceKeepsOneStageAndOneRunningThreadPerWound) {
  PatientParts parts = Build("Tomato");
  Stitching& first = StitchingBinder::Bind(parts);
  Stitching& second = StitchingBinder::Bind(parts);
  // Bind may be called again on the same parts: it has to hand back the stage it made before, with
  // neither the stitches nor the thread line doubled.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(parts.root->GetComponents<Stitching>().size(), 1u);
  EXPECT_EQ(second.stitches.size(), parts.wounds.size());
  EXPECT_EQ(parts.wounds[0].object->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 1u);
}

// A stroke over a real patient's wound, as a player makes it, seen by a camera in front of it.
TEST_F(StitchingBinderTest, AStrokeAlongARealWoundClosesItAndDrawsItsThread) {
  // The order matters from here on: the stage is registered and bound before Init gives the fruit
  // its list of operations, and the level start event comes after that.
  StitchingBinder::Register();
  engine::SceneObject& eye = world.CreateObject("Camera");
  eye.tag = "MainCamera";
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  Orvanta::StitchController& controller =
      world.CreateObject("StitchController").AddComponent<Orvanta::StitchController>();

  PatientParts parts = Build("Tomato");
  StitchingBinder::Bind(parts);
  const Vec3 centre = parts.bodyRenderer->WorldBounds().center;
  eye.transform.SetPosition(centre + Vec3(0.0f, 0.6f, -2.0f));  // the face looks toward -z
  eye.transform.LookAt(centre);
  world.Step();

  Orvanta::Fruit& fruit = *parts.root->GetComponent<Orvanta::Fruit>();
  fruit.Init({Orvanta::EOperationType::Stitch});
  Orvanta::LevelManager::OnLevelStartEvent.Raise();
  world.Run(41);  // the thread fades in
  ASSERT_TRUE(controller.IsActive());
  // A weight of 100 is the open wound. The stroke has to bring the same shape down to 0.
  EXPECT_EQ(parts.bodyRenderer->GetBlendShapeWeight(0), 100.0f);

  // Mouse input is given in screen positions, so points on the wound are projected through the
  // camera; the conversion to Vec2 drops the depth.
  auto screen = [&camera](Vec3 p) { return Vec2(camera.WorldToScreenPoint(p)); };
  const Vec3 start = parts.wounds[0].start->transform.Position();
  const Vec3 end = parts.wounds[0].end->transform.Position();
  // The stroke begins at the wound's end point and runs toward its start. The press gets a step of
  // its own before the first move.
  world.input.PushMouseDown(screen(end));
  world.Step();
  for (int i = 1; i <= 20; ++i) {
    // The factor 1.1 carries the stroke past the start point. Step 1 is at 0.055 of the way, step
    // 18 at 0.99, step 19 at 1.045 and step 20 at 1.1, so the pointer does not stop just short of
    // the full length.
    world.input.PushMouseMove(screen(glm::mix(end, start, 1.1f * static_cast<float>(i) / 20.0f)));
    world.Step();
  }
  // Compared exactly: the weights must land on their end values, not merely come near them.
  EXPECT_EQ(parts.bodyRenderer->GetBlendShapeWeight(0), 0.0f);
  EXPECT_EQ(parts.wounds[0].thread->GetBlendShapeWeight(0), 100.0f);
  engine::MeshRenderer* line = fruit.gameObject.GetComponent<Stitching>()->stitches[0].threadLine.Get();
  ASSERT_NE(line->mesh, nullptr);
  EXPECT_TRUE(line->Enabled());
  EXPECT_GT(line->mesh->TriangleCount(), 0u);
  EXPECT_FALSE(controller.IsActive()) << "its only wound closed, the stage is complete";

  const Stitching::Stitch& stitch = fruit.gameObject.GetComponent<Stitching>()->stitches[0];
  // The thread has one knot for each point of the wound's path. Stopping here on a mismatch keeps
  // the later checks from running on a wrong set.
  ASSERT_EQ(stitch.knots.size(), parts.wounds[0].path.size());
  EXPECT_FALSE(parts.wounds[0].thread->Enabled()) << "its stitches show one by one in its place";
  world.Run(4);  // the last stitch is pulled through
  for (size_t k = 0; k < stitch.knots.size(); ++k) {
    EXPECT_TRUE(stitch.knots[k]->Enabled()) << k;
    EXPECT_EQ(stitch.knots[k]->GetBlendShapeWeight(0), 100.0f) << k;
  }
}

// Each stitch of a wound's thread is its own knot, the whole of that stitch and nothing else, the
// first knot the stitch the closing reaches first (nearest the wound's end).
TEST_F(StitchingBinderTest, EveryStitchOfAWoundsThreadBecomesAKnotOfItsOwn) {
  PatientParts parts = Build("Apple");
  const Stitching& stitching = StitchingBinder::Bind(parts);
  for (size_t w = 0; w < parts.wounds.size(); ++w) {
    const engine::Mesh& thread = *parts.wounds[w].thread->SharedMesh();
    const Stitching::Stitch& stitch = stitching.stitches[w];
    // With a single knot the sums below would hold without the thread having been split at all.
    ASSERT_GE(stitch.knots.size(), 2u) << w;
    // The knots' vertices and triangles are added up and compared with the whole thread's. A
    // stitch left out would make the sums too small, and one copied into two knots too large.
    size_t vertices = 0, triangles = 0;
    for (const auto& knot : stitch.knots) {
      const engine::Mesh& mesh = *knot->SharedMesh();
      EXPECT_FALSE(knot->Enabled());
      EXPECT_EQ(mesh.BlendShapeCount(), 1);
      vertices += mesh.VertexCount();
      triangles += mesh.TriangleCount();
    }
    EXPECT_EQ(vertices, thread.VertexCount()) << w;
    EXPECT_EQ(triangles, thread.TriangleCount()) << w;

    // Grown, the first knot lies around the thread path's first point.
    std::vector<engine::Vec3> grown;
    // Blend needs somewhere to put the normals, but only the positions are used here.
    std::vector<engine::Vec3> normals;
    const engine::Mesh& first = *stitch.knots.front()->SharedMesh();
    first.Blend(std::vector<float>{100.0f}, grown, normals);
    engine::Vec3 middle(0.0f);
    // Each point is divided by the count before it is added, so the sum is already the average
    // position of the grown knot.
    for (const engine::Vec3& p : grown) middle += p / static_cast<float>(grown.size());
    EXPECT_LT(glm::distance(middle, stitch.threadPath.front()), 0.03f) << w;
  }
  Stitching& again = StitchingBinder::Bind(parts);
  // The knots are children of the thread's object. If a second Bind made them anew, the object
  // would have twice as many children as the stitch has knots.
  EXPECT_EQ(parts.wounds[0].thread->gameObject.Children().size(), again.stitches[0].knots.size())
      << "binding again makes no second set";
}

}  // namespace

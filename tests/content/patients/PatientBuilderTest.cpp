/*
 * Builds each patient of the Fruits folder once and compares the result with the descriptor it
 * came from: tree, part handles, collider, blend shapes and animation tracks. Two maps share the
 * same keys, so a test walks `patients` and looks up `descriptors[name]` for the counts and sizes
 * to expect. Shape tests blend a mesh on the CPU and measure its vertices, or project onto it from
 * the front and read the colour there. The world is never stepped, so the tests see a patient as
 * Build leaves it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/patients/MouthMesh.h"
#include "content/patients/PatientBuilder.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/animation/AnimationClipBinding.h"
#include "engine/animation/AnimatorController.h"
#include "engine/resources/Resources.h"

namespace {

using content::PatientBuilder;
using content::PatientParts;
using engine::Mesh;
using engine::Resources;
using engine::SceneObject;
using engine::Vec3;

// Every patient of the fruits folder, built once for the whole suite.
class AllPatients : public testing::Test {
 protected:
  // The folder listing supplies the names, so a new file in Fruits joins these tests without an
  // edit here. Each descriptor is kept beside its patient because the tests take their expected
  // values from it.
  static void SetUpTestSuite() {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    world = std::make_unique<engine::World>();
    for (const auto& [name, descriptor] : Resources::ReadAll("Fruits")) {
      descriptors[name] = PatientBuilder::Load(name);
      patients[name] = PatientBuilder::Build(*world, descriptors[name]);
    }
  }
  static void TearDownTestSuite() {
    // The handles go before the world that holds the objects they point to.
    patients.clear();
    world.reset();
    Resources::SetRoot("");
  }

  static std::unique_ptr<engine::World> world;
  static std::map<std::string, content::PatientDescriptor> descriptors;
  static std::map<std::string, PatientParts> patients;
};
std::unique_ptr<engine::World> AllPatients::world;
std::map<std::string, content::PatientDescriptor> AllPatients::descriptors;
std::map<std::string, PatientParts> AllPatients::patients;

// Returns the vertex positions with one shape applied and the others at 0; a weight of 100 is the
// shape in full. A negative `shape` leaves all the weights at 0 and so gives the resting mesh. The
// result keeps the mesh's vertex order, which lets callers compare it index by index. The blended
// normals are thrown away.
std::vector<Vec3> Blended(const Mesh& mesh, int shape, float weight) {
  std::vector<float> weights(static_cast<std::size_t>(mesh.BlendShapeCount()), 0.0f);
  if (shape >= 0) weights[static_cast<std::size_t>(shape)] = weight;
  std::vector<Vec3> positions, normals;
  mesh.Blend(weights, positions, normals);
  return positions;
}

// Projects p onto the line through a and b and clamps to the ends. With a = (0,0,0), b = (4,0,0)
// and p = (6,0,0), t is 24 / 16 = 1.5, clamped to 1, and the distance is 2. a and b must differ,
// or the division is by zero.
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::distance(p, a + ab * t);
}

TEST_F(AllPatients, TheFirstLevelsPatientsAreThere) {
  for (const char* name : {"Tomato", "Apple", "Banana"}) EXPECT_TRUE(patients.count(name)) << name;
}

TEST_F(AllPatients, EachTreeHasTheDocumentedChildren) {
  // Paths expected in every patient, whatever its fruit. Clips and other code reach the parts by
  // such names, so renaming an object in the builder breaks more than this test.
  const char* paths[] = {PatientBuilder::MODEL,
                         PatientBuilder::BODY,
                         PatientBuilder::FACE,
                         PatientBuilder::LEFT_EYE,
                         PatientBuilder::RIGHT_EYE,
                         "Model/Face/EyeL/Open/Ball/White/Pupil/Highlight",
                         "Model/Face/EyeR/Open/Ball/White/Heart",
                         "Model/Face/EyeL/Closed",
                         "Model/Face/EyeR/Tear/Drop",
                         "Model/Face/BrowL/Brow",
                         "Model/Face/BrowR/Brow",
                         PatientBuilder::MOUTH,
                         PatientBuilder::MOUTH_INSIDE,
                         "Model/ArmL/Swing/Arm",
                         "Model/ArmR/Swing/Arm"};
  for (const auto& [name, parts] : patients) {
    // Stops here if there is no root, since the lines below go through it.
    ASSERT_TRUE(parts.root) << name;
    EXPECT_EQ(parts.root->name, descriptors[name].name);
    for (const char* path : paths) EXPECT_NE(parts.root->transform.Find(path), nullptr) << name << ": " << path;
    // Cuts are numbered from 0 in descriptor order, so the second cut's start is
    // "Model/Cuts/Cut1/Start". Wounds follow the same scheme.
    for (std::size_t c = 0; c < descriptors[name].cuts.size(); ++c)
      for (const char* child : {"Start", "End", "GuideLine"})
        EXPECT_NE(parts.root->transform.Find("Model/Cuts/Cut" + std::to_string(c) + "/" + child), nullptr) << name;
    for (std::size_t w = 0; w < descriptors[name].wounds.size(); ++w)
      for (const char* child : {"Start", "End", "Thread"})
        EXPECT_NE(parts.root->transform.Find("Model/Wounds/Wound" + std::to_string(w) + "/" + child), nullptr) << name;
  }
}

TEST_F(AllPatients, PartsPointIntoTheTree) {
  for (const auto& [name, parts] : patients) {
    // Addresses are compared, not names: the handle must refer to the very object the path leads
    // to.
    EXPECT_EQ(parts.body.Get(), &parts.root->transform.Find(PatientBuilder::BODY)->Owner()) << name;
    EXPECT_EQ(parts.leftEye.Get(), &parts.root->transform.Find(PatientBuilder::LEFT_EYE)->Owner()) << name;
    EXPECT_EQ(&parts.mouth->gameObject, &parts.root->transform.Find(PatientBuilder::MOUTH)->Owner()) << name;
    // The animators must sit on the face and arm objects themselves, because the clips' track
    // paths count from there.
    EXPECT_EQ(&parts.faceAnimator->gameObject, parts.face.Get()) << name;
    EXPECT_EQ(&parts.leftArmAnimator->gameObject, parts.leftArm.Get()) << name;
    EXPECT_EQ(&parts.rightArmAnimator->gameObject, parts.rightArm.Get()) << name;
    EXPECT_EQ(parts.cuts.size(), descriptors[name].cuts.size()) << name;
    EXPECT_EQ(parts.wounds.size(), descriptors[name].wounds.size()) << name;
    EXPECT_FALSE(parts.faceExpressions.empty()) << name;
  }
}

TEST_F(AllPatients, TheBodyIsRayCastOnItsOwnLayerAndRestsOnTheRoot) {
  for (const auto& [name, parts] : patients) {
    EXPECT_EQ(parts.body->layer, PatientBuilder::BODY_LAYER) << name;
    ASSERT_TRUE(parts.bodyCollider) << name;
    ASSERT_TRUE(parts.bodyCollider->GetCollisionMesh()) << name;
    // The collision mesh has to be a finely divided body; a simple box or hull would stay far
    // below 1000 triangles.
    EXPECT_GT(parts.bodyCollider->GetCollisionMesh()->TriangleCount(), 1000u) << name;
    // The lowest point of the body is level with the root, within 0.01, so placing the root at
    // floor height stands the fruit on the floor.
    EXPECT_NEAR(parts.bodyRenderer->WorldBounds().Min().y, parts.root->transform.Position().y, 0.01f) << name;
  }
}

TEST_F(AllPatients, MouthsCarryTheExpressionShapesFirst) {
  for (const auto& [name, parts] : patients)
    for (const auto* renderer : {parts.mouth.Get(), parts.mouthInside.Get()}) {
      // Equal counts leave no room for extra shapes, and the loop then pins the order. Shape s has
      // the same meaning in the mouth and in its inside, so one index can serve both.
      ASSERT_EQ(renderer->BlendShapeCount(), static_cast<int>(content::MouthMesh::SHAPE_NAMES.size())) << name;
      for (int s = 0; s < renderer->BlendShapeCount(); ++s)
        EXPECT_EQ(renderer->SharedMesh()->GetBlendShape(s).name,
                  content::MouthMesh::SHAPE_NAMES[static_cast<std::size_t>(s)]);
    }
}

// The clips are shared by all patients, so a patient that lacks one animated part would quietly
// miss that part of the motion. Binding each clip to the face or arm and comparing the bound count
// with the clip's track count shows such a gap.
TEST_F(AllPatients, EveryAnimationTrackFindsItsPart) {
  const auto load = [](const std::string& path) { return engine::AnimatorController::FromJson(Resources::Read(path)); };
  const auto face = load(PatientBuilder::FACE_CONTROLLER), arms = load(PatientBuilder::ARM_CONTROLLER);
  for (const auto& [name, parts] : patients) {
    for (const engine::AnimatorState& state : face->States()) {
      const engine::AnimationClipBinding binding(state.clip, *parts.face);
      EXPECT_EQ(binding.BoundTrackCount(), static_cast<int>(state.clip->tracks.size())) << name << " " << state.name;
    }
    // The same arm clips must bind to the left and the right arm, which needs the same child names
    // below both.
    for (const engine::AnimatorState& state : arms->States())
      for (engine::SceneObject* arm : {parts.leftArm.Get(), parts.rightArm.Get()}) {
        const engine::AnimationClipBinding binding(state.clip, *arm);
        EXPECT_EQ(binding.BoundTrackCount(), static_cast<int>(state.clip->tracks.size())) << name << " " << state.name;
      }
  }
}

TEST_F(AllPatients, ClosedEyesAndFaceExtrasStartHidden) {
  // ActiveSelf reads the object's own flag, so each tear and heart must itself be switched off,
  // not just sit below a hidden parent.
  for (const auto& [name, parts] : patients)
    for (const char* path : {"Model/Face/EyeL/Tear", "Model/Face/EyeR/Tear", "Model/Face/EyeL/Open/Ball/White/Heart",
                             "Model/Face/EyeR/Open/Ball/White/Heart"})
      EXPECT_FALSE(parts.root->transform.Find(path)->Owner().ActiveSelf()) << name << ": " << path;
}

TEST_F(AllPatients, EachCutOpensOnlyNearItsSegment) {
  for (const auto& [name, parts] : patients) {
    const Mesh& mesh = *parts.bodyRenderer->SharedMesh();
    // The body carries one blend shape per cut and no others.
    ASSERT_EQ(mesh.BlendShapeCount(), static_cast<int>(parts.cuts.size())) << name;
    for (std::size_t c = 0; c < parts.cuts.size(); ++c) {
      const content::PatientDescriptor::Cut& cut = descriptors[name].cuts[c];
      // The ends' local positions are measured against raw mesh vertices, which is valid only
      // while both are in the same space.
      const Vec3 start = parts.cuts[c].start->transform.LocalPosition(),
                 end = parts.cuts[c].end->transform.LocalPosition();
      // How far from the cut's line a vertex may still move: for a width of 0.08 and a length of
      // 0.4 that is 0.08 + 0.1 = 0.18.
      const float reach = cut.width + 0.25f * glm::distance(start, end);
      const std::vector<Vec3> open = Blended(mesh, parts.cuts[c].blendShapeIndex, 100.0f);
      int moved = 0;
      float deepest = 0.0f;
      for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        const float by = glm::distance(open[v], mesh.positions[v]);
        // The exact test for 0 works because a vertex the shape leaves alone gets no offset at
        // all. The faintest movement outside the reach therefore counts as a failure.
        if (by == 0.0f) continue;
        ++moved;
        deepest = std::max(deepest, by);
        EXPECT_LT(DistanceToSegment(mesh.positions[v], start, end), reach) << name << " cut " << c << " vertex " << v;
      }
      // More than 50 moving vertices show that the mesh is fine enough around the cut to form an
      // opening instead of a single dent.
      EXPECT_GT(moved, 50) << name << " cut " << c;
      // Some vertex must travel over 80 percent of the stated depth: for a depth of 0.06, more
      // than 0.048.
      EXPECT_GT(deepest, 0.8f * cut.depth) << name << " cut " << c;
    }
  }
}

// The colour seen from the front a little to the side of a cut's middle, with the cut open to `weight`.
engine::Color SeenBeside(const PatientParts& parts, float width, int cut, float weight) {
  const Mesh& mesh = *parts.bodyRenderer->SharedMesh();
  // Works on a copy, as the shared mesh belongs to the patient that other tests look at. Only the
  // positions are replaced, so the vertex colours travel with their vertices as the cut opens.
  Mesh shown = mesh;
  shown.positions = Blended(mesh, cut, weight);
  const content::SurfaceProjector projector(shown);
  const content::PatientCut& c = parts.cuts[static_cast<std::size_t>(cut)];
  const Vec3 middle = 0.5f * (c.start->transform.LocalPosition() + c.end->transform.LocalPosition());
  // Takes the point 0.3 of the width above the cut's middle. For a width of 0.08 that is 0.024 up.
  const auto hit = projector.Front(engine::Vec2(middle.x, middle.y + 0.3f * width));
  if (!hit) return engine::Color(0.0f);
  engine::Color color(0.0f);
  // Mixes the colours of the triangle's three corners by the hit's barycentric weights, as a
  // renderer does between vertices. A hit exactly on one corner gives that corner's colour alone.
  for (int k = 0; k < 3; ++k) color += mesh.colors[projector.CornerIndex(hit->triangle, k)] * hit->barycentric[k];
  return color;
}

TEST_F(AllPatients, AnOpenCutShowsFleshWhereTheShutOneShowsSkin) {
  for (const auto& [name, parts] : patients) {
    const content::PatientDescriptor& d = descriptors[name];
    for (std::size_t c = 0; c < parts.cuts.size(); ++c) {
      const float width = d.cuts[c].width;
      // The conversion to Vec3 drops alpha, so only red, green and blue count towards the
      // distances.
      const Vec3 flesh(d.body.fleshColor);
      const float shut = glm::distance(Vec3(SeenBeside(parts, width, static_cast<int>(c), 0.0f)), flesh);
      const float open = glm::distance(Vec3(SeenBeside(parts, width, static_cast<int>(c), 100.0f)), flesh);
      // Two limits work together. If the shut cut is 0.6 from the flesh colour, this one allows up
      // to 0.45 and the next, at 0.3, decides; if it is 0.4, this one demands less than 0.25 and
      // decides itself.
      EXPECT_LT(open, shut - 0.15f) << name << " cut " << c;
      EXPECT_LT(open, 0.3f) << name << " cut " << c;
    }
  }
}

TEST_F(AllPatients, ThreadsGrowFromNothingToTheirStitches) {
  for (const auto& [name, parts] : patients)
    for (const content::PatientWound& wound : parts.wounds) {
      const Mesh& thread = *wound.thread->SharedMesh();
      ASSERT_EQ(thread.BlendShapeCount(), 1) << name;
      // A thread starts at weight 0, so no stitches show on a new patient.
      EXPECT_EQ(wound.thread->GetBlendShapeWeight(0), 0.0f);
      // Shut, each stitch is shrunk to its centre: one point per stitch.
      std::vector<Vec3> points;
      // Collects the distinct positions by exact equality, which holds only if all the vertices of
      // a stitch rest on precisely the same point. A path of five points must leave five.
      for (const Vec3& p : thread.positions)
        if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
      EXPECT_EQ(points.size(), wound.path.size()) << name;
      engine::Bounds finished;
      const std::vector<Vec3> grown = Blended(thread, 0, 100.0f);
      // The box starts at the first vertex, so that a default box does not stretch the result.
      finished.SetMinMax(grown[0], grown[0]);
      for (const Vec3& p : grown) finished.Encapsulate(p);
      // Width and height are added up so that the growth counts whichever way the wound runs.
      EXPECT_GT(finished.Size().x + finished.Size().y, thread.bounds.Size().x + thread.bounds.Size().y) << name;
      const Vec3 start = wound.start->transform.LocalPosition(), end = wound.end->transform.LocalPosition();
      ASSERT_GE(wound.path.size(), 3u) << name;
      // The path runs from the wound's end back to its start, so its first point must lie nearer
      // to the end. Code that follows the path depends on this direction.
      EXPECT_LT(glm::distance(wound.path.front(), end), glm::distance(wound.path.front(), start)) << name;
      // The wound must drive the body shape of the cut it closes. Its place in the list comes from
      // address arithmetic, which needs `wound` to be a reference into the vector; a copy would
      // lie outside it.
      EXPECT_EQ(wound.blendShapeIndex, descriptors[name].wounds[&wound - parts.wounds.data()].cut) << name;
    }
}

}  // namespace

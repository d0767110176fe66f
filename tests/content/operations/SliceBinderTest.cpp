/*
 * Checks how the cuts of a built patient are turned into the Slice stage. Each test loads a
 * descriptor, builds it into the fixture's world, adds the Fruit and then calls Bind, whose result
 * is compared with the PatientParts it was given. The comparisons are by address where the stage
 * should point at the builder's own objects, and by value for indices, speeds and axes.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/operations/SliceBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/Slice.h"
#include "game/tools/GuideLine.h"

namespace {

using content::PatientBuilder;
using content::PatientDescriptor;
using content::PatientParts;
using content::SliceBinder;
using engine::Vec3;
using Orvanta::EDragAxis;
using Orvanta::Slice;

// Real patients from the fruits folder, built into a world of their own.
class SliceBinderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets"); }
  void TearDown() override { engine::Resources::SetRoot(""); }

  // The Fruit is added here, before any Bind, and the first test reads its fruitSkinnedMesh back
  // afterwards.
  PatientParts Build(const PatientDescriptor& descriptor) {
    PatientParts parts = PatientBuilder::Build(world, descriptor);
    parts.root->AddComponent<Orvanta::Fruit>();
    return parts;
  }

  engine::World world;
};

// Rotating a vector leaves small rounding errors, so directions are compared by distance and not
// for equality.
bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }

TEST_F(SliceBinderTest, EveryBuiltCutBecomesACutOfTheStageInItsOrder) {
  PatientParts parts = Build(PatientBuilder::Load("Apple"));
  ASSERT_EQ(parts.cuts.size(), 2u);
  Slice& slice = SliceBinder::Bind(parts);
  // Stops the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(slice.sliceables.size(), parts.cuts.size());
  for (size_t i = 0; i < parts.cuts.size(); ++i) {
    const content::PatientCut& cut = parts.cuts[i];
    const Slice::Sliceable& sliceable = slice.sliceables[i];
    EXPECT_EQ(sliceable.blendShapeIndex, cut.blendShapeIndex) << i;
    EXPECT_EQ(sliceable.startPoint.Get(), &cut.start->transform) << i;
    EXPECT_EQ(sliceable.endPoint.Get(), &cut.end->transform) << i;
    EXPECT_EQ(sliceable.speedFactor, cut.speedFactor) << i;
    EXPECT_EQ(sliceable.axis, EDragAxis::X) << i;
    ASSERT_NE(sliceable.guideLine.Get(), nullptr) << i;
    EXPECT_EQ(sliceable.guideLine->GetMeshRenderer(), cut.guideLine.Get()) << i;
    EXPECT_FALSE(cut.guideLine->Enabled()) << "guide lines wait hidden for their cut, " << i;
  }
  EXPECT_EQ(parts.root->GetComponent<Orvanta::Fruit>()->fruitSkinnedMesh.Get(), parts.bodyRenderer.Get());
}

TEST_F(SliceBinderTest, BindingTwiceKeepsOneStageAndOneGuideLinePerCut) {
  PatientParts parts = Build(PatientBuilder::Load("Tomato"));
  Slice& first = SliceBinder::Bind(parts);
  Slice& second = SliceBinder::Bind(parts);
  // The same address shows that the second Bind returned the stage already on the root.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(parts.root->GetComponents<Slice>().size(), 1u);
  EXPECT_EQ(second.sliceables.size(), parts.cuts.size());
  EXPECT_EQ(parts.cuts[0].guideLine->gameObject.GetComponents<Orvanta::GuideLine>().size(), 1u);
}

// The scalpel cuts toward its own +x and takes the start point's rotation.
TEST_F(SliceBinderTest, TheBladeIsTurnedAlongTheCut) {
  struct Case {
    content::ECutAxis axis;
    Vec3 blade;
  };
  // A cut along X leaves the blade's (1, 0, 0) as it is. For Z, a quarter turn of +90 degrees
  // about y carries it to (0, 0, -1).
  const Case cases[] = {{content::ECutAxis::X, Vec3(1, 0, 0)}, {content::ECutAxis::Z, Vec3(0, 0, -1)}};
  for (const Case& c : cases) {
    // Loaded afresh on each pass, so the axis set for one case does not carry over to the next.
    PatientDescriptor descriptor = PatientBuilder::Load("Tomato");
    descriptor.cuts[0].axis = c.axis;
    PatientParts parts = Build(descriptor);
    const Slice& slice = SliceBinder::Bind(parts);
    EXPECT_TRUE(Near(slice.sliceables[0].startPoint->LocalRotation() * Vec3(1, 0, 0), c.blade))
        << static_cast<int>(c.axis);
  }
}

TEST_F(SliceBinderTest, APatientWithoutCutsGetsAStageWithNone) {
  PatientParts parts = Build(PatientBuilder::Load("Orange"));
  EXPECT_TRUE(SliceBinder::Bind(parts).sliceables.empty());
}

}  // namespace

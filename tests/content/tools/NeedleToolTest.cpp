/*
 * Checks the needle first as a bare mesh made from a radius and a wire thickness, then as the
 * finished tool built on a tray. The fixture points the global resource root at the game's assets
 * before each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/tools/NeedleTool.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/operations/cutting/StitchNeedle.h"

namespace {

using engine::Vec3;

class NeedleToolTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets"); }
  void TearDown() override { engine::Resources::SetRoot(""); }
  engine::World world;
};

// The needle stands on its point: the wire runs from the origin up round its curve to the eye.
TEST_F(NeedleToolTest, TheNeedleRunsFromItsPointAtTheOriginToItsEyeAtTheTop) {
  const float radius = 0.08f, thickness = 0.01f;
  const engine::Mesh mesh = content::NeedleTool::NeedleMesh(radius, thickness, engine::Color(1.0f));
  // The wire's thickness serves as the tolerance around the ideal curve: with radius 0.08 the top
  // is expected at 0.16 and accepted from 0.15 to 0.17.
  EXPECT_NEAR(mesh.bounds.Min().y, 0.0f, thickness);
  EXPECT_NEAR(mesh.bounds.Max().y, 2.0f * radius, thickness);
  EXPECT_NEAR(mesh.bounds.Max().x, radius, thickness);
  EXPECT_GT(mesh.TriangleCount(), 0u);
}

TEST_F(NeedleToolTest, TheShippedNeedleRestsOnTheTrayWithItsEyeWhereTheThreadLeaves) {
  engine::SceneObject& tray = world.CreateObject("ToolTray");
  // Raised off the origin so that a start position kept in the tray's local space would not match
  // the world position compared below.
  tray.transform.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  engine::SceneObject& root = content::NeedleTool::Build(world, &tray);
  Orvanta::StitchNeedle* needle = root.GetComponent<Orvanta::StitchNeedle>();
  ASSERT_NE(needle, nullptr);
  EXPECT_EQ(Orvanta::StitchNeedle::instance.Get(), needle);
  EXPECT_TRUE(root.ActiveInHierarchy());
  EXPECT_FALSE(needle->IsOut());
  EXPECT_EQ(needle->StartPosition(), root.transform.Position()) << "its rest is where it was built";
  EXPECT_GT(glm::distance(needle->EyePosition(), needle->TipPosition()), 0.05f);
  EXPECT_GE(root.GetComponentsInChildren<engine::MeshRenderer>(true).size(), 2u);
}

}  // namespace

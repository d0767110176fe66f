/*
 * Checks how a guide line shows, scrolls, pulses and hides, by stepping a world in quarter-second
 * frames and reading the result back from the line's renderer and material. The fixture hands
 * every line the same `shared` material, and the tests read through the renderer, so a line that
 * swaps in a material of its own is still followed. Time passes through Step and Run: four frames
 * are one second, which is what the expected offsets and fades are worked out from.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "game/tools/GuideLine.h"

namespace {

using namespace engine;
using Orvanta::GuideLine;

// Quarter-second frames and guide lines sharing one material, as a patient's cuts do.
class GuideLineTest : public ::testing::Test {
 protected:
  GuideLineTest() { world.fixedDelta = 0.25f; }

  GuideLine& AddLine(const char* name) {
    SceneObject& object = world.CreateObject(name);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::make_shared<Mesh>();
    renderer.SetSharedMaterial(shared);
    return object.AddComponent<GuideLine>();
  }
  // Falls back to -1 when the material holds no `_fade`, a value outside the pulse's 0.3 to 1, so
  // a test can tell a pulse that never wrote from a dim one.
  static float Fade(const GuideLine& line) {
    return line.GetMeshRenderer()->SharedMaterial()->GetFloat("_fade", -1.0f);
  }

  World world;
  std::shared_ptr<Material> shared = std::make_shared<Material>(EShader::Transparent, "Guide");
};

TEST_F(GuideLineTest, ALineNeverEnabledStaysInvisible) {
  GuideLine& line = AddLine("Cut");
  world.Run(4);
  EXPECT_TRUE(line.isActive);
  EXPECT_FALSE(line.GetMeshRenderer()->Enabled());
}

TEST_F(GuideLineTest, EnablingShowsItAndScrollsOneTextureLengthPerSecond) {
  GuideLine& line = AddLine("Cut");
  line.gameObject.SetActive(false);
  line.Enable(Vec2(0, -1), 1.0f);
  EXPECT_TRUE(line.gameObject.ActiveSelf());
  EXPECT_TRUE(line.GetMeshRenderer()->Enabled());
  // Enable stores the speed with its sign turned: direction (0, -1) times speed -1 over 4 x 0.25 s
  // gives an offset of (0, 1).
  EXPECT_EQ(line.speed, -1.0f);
  world.Run(4);
  const Vec2 offset = line.GetMeshRenderer()->SharedMaterial()->GetTextureOffset(Material::MAIN_TEX);
  EXPECT_NEAR(offset.x, 0.0f, 1e-5f);
  EXPECT_NEAR(offset.y, 1.0f, 1e-5f);
}

TEST_F(GuideLineTest, TilingIsAppliedOnTheFirstFrame) {
  GuideLine& line = AddLine("Cut");
  line.tiling = Vec2(1, 6);
  world.Step();
  EXPECT_EQ(line.GetMeshRenderer()->SharedMaterial()->GetTextureScale(Material::MAIN_TEX), Vec2(1, 6));
}

TEST_F(GuideLineTest, DisableBeforeTheFirstFrameStillHidesIt) {
  GuideLine& line = AddLine("Cut");
  line.Enable(Vec2(0, -1), 1.0f);
  line.Disable();
  EXPECT_FALSE(line.isActive);
  EXPECT_FALSE(line.gameObject.ActiveSelf());
  EXPECT_FALSE(line.GetMeshRenderer()->Enabled());
}

TEST_F(GuideLineTest, ThePulseRunsOnWhileHidden) {
  GuideLine& line = AddLine("Cut");
  line.Enable(Vec2(0, -1), 1.0f);
  world.Step();  // the first frame starts the pulse bright, a quarter second in
  EXPECT_NEAR(Fade(line), 1.0f, 1e-4f);
  world.Run(3);  // 1 s: down to 0.3
  EXPECT_NEAR(Fade(line), 0.3f, 1e-4f);
  line.Disable();
  world.Run(2);  // 1.5 s: back up to 1 while hidden
  EXPECT_NEAR(Fade(line), 1.0f, 1e-4f);
  world.Run(2);  // 2 s: the next loop goes on from bright, without a jump
  EXPECT_NEAR(Fade(line), 1.0f, 1e-4f);
  world.Run(2);  // 2.5 s: low again
  line.Enable(Vec2(0, -1), 1.0f);
  // No frame runs between Enable and this read, so the dim 0.3 shows that Enable neither restarts
  // the pulse nor sets it bright.
  EXPECT_NEAR(Fade(line), 0.3f, 1e-4f);
}

TEST_F(GuideLineTest, ThePulseEndsWithItsLine) {
  GuideLine& first = AddLine("First cut");
  GuideLine& second = AddLine("Second cut");
  world.Step();
  TweenManager& tweens = world.Service<TweenManager>();
  EXPECT_EQ(tweens.ActiveCount(), 2);
  world.Destroy(first.gameObject);
  world.Run(2);
  EXPECT_EQ(tweens.ActiveCount(), 1);
  EXPECT_NE(Fade(second), -1.0f);
}

TEST_F(GuideLineTest, EachLineFadesThroughItsOwnOpacity) {
  GuideLine& first = AddLine("First cut");
  GuideLine& second = AddLine("Second cut");
  first.Enable(Vec2(0, -1), 1.0f);
  second.Enable(Vec2(0, -1), 1.0f);
  world.Run(2);
  first.SetOpacity(0.25f);
  world.Run(3);
  EXPECT_FLOAT_EQ(first.GetOpacity(), 0.25f);
  EXPECT_FLOAT_EQ(second.GetOpacity(), 1.0f);
  // The value is found on the renderer's material but not on `shared`, so the line must have moved
  // to a material of its own.
  EXPECT_FLOAT_EQ(first.GetMeshRenderer()->SharedMaterial()->GetFloat("_Opacity"), 0.25f);
  EXPECT_FALSE(shared->HasFloat("_Opacity"));  // the patient's material is left alone
}

}  // namespace

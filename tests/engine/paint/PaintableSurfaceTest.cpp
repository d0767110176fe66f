#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A unit quad in the xy plane whose UVs equal its xy coordinates: texel (i, j) lies at
// ((i + 0.5) / n, (j + 0.5) / n, 0) in object space.
std::shared_ptr<Mesh> UnitQuad() {
  auto m = std::make_shared<Mesh>();
  m->positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->indices = {0, 1, 2, 0, 2, 3};
  m->RecalculateBounds();
  return m;
}

class PaintTest : public ::testing::Test {
 protected:
  PaintTest() {
    SceneObject& o = world.CreateObject("skin");
    o.SetActive(false);
    o.AddComponent<MeshRenderer>().mesh = UnitQuad();
    surface = &o.AddComponent<PaintableSurface>();
    surface->textureWidth = surface->textureHeight = 32;
    surface->initialColor = Color(1.0f);
    o.transform.SetPosition(Vec3(2, 0, 0));
    o.SetActive(true);
  }
  World world;
  PaintableSurface* surface = nullptr;
};

TEST_F(PaintTest, EverTexelOfTheQuadIsMappedAndTheMaterialGetsTheTexture) {
  EXPECT_EQ(surface->CoveredTexels(), 32 * 32);
  EXPECT_EQ(surface->gameObject.GetComponent<Renderer>()->GetMaterial().GetTexture("_PaintTex"), surface->GetTexture());
}

TEST_F(PaintTest, EraseChangesExactlyTheTexelsWithinTheRadius) {
  const Vec3 center(2.5f, 0.5f, 0.0f);
  const float radius = 0.2f;
  const int changed = surface->Stamp(center, radius, Color(0.0f), 1.0f, EPaintMode::Erase);
  int expected = 0;
  const Texture& tex = *surface->GetTexture();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Vec3 p(2.0f + (x + 0.5f) / 32.0f, (y + 0.5f) / 32.0f, 0.0f);
      const bool inside = glm::distance(p, center) <= radius;
      expected += inside;
      EXPECT_EQ(tex.GetPixel(x, y).a < 0.5f, inside) << x << "," << y;
    }
  EXPECT_EQ(changed, expected);
  EXPECT_EQ(surface->SolidCount(3), 32 * 32 - expected);
  EXPECT_EQ(surface->RecountSolid(),
            (std::array<int, 4>{32 * 32 - expected, 32 * 32 - expected, 32 * 32 - expected, 32 * 32 - expected}));
}

TEST_F(PaintTest, PainterAppliesEveryFrameAndCounterAgreesWithARecount) {
  SpherePainter& brush = world.CreateObject("brush").AddComponent<SpherePainter>();
  brush.radius = 0.15f;
  brush.mode = EPaintMode::Erase;
  brush.opacity = 0.3f;
  brush.channelMask = Vec4(1, 0, 0, 0);  // only red
  for (int i = 0; i < 12; ++i) {
    brush.transform.SetPosition(Vec3(2.2f + 0.05f * i, 0.4f, 0.0f));
    world.Step();
  }
  EXPECT_LT(surface->SolidCount(0), 32 * 32);
  EXPECT_EQ(surface->SolidCount(1), 32 * 32);
  EXPECT_EQ(surface->RecountSolid()[0], surface->SolidCount(0));
  brush.transform.SetPosition(Vec3(-5, 0, 0));  // far away: nothing changes
  world.Step();
  EXPECT_EQ(brush.LastChangedTexels(), 0);
}

TEST_F(PaintTest, ScaledObjectsPaintInWorldUnits) {
  surface->transform.SetLocalScale(Vec3(2.0f));  // the quad now spans 2 x 2 world units
  const int changed = surface->Stamp(Vec3(3.0f, 1.0f, 0.0f), 0.25f, Color(0.0f), 1.0f, EPaintMode::Erase);
  // Radius 0.25 in world units covers radius 0.125 of the unit quad: about pi * 4^2 texels.
  EXPECT_NEAR(changed, 50, 6);
}

}  // namespace

namespace {

// A pattern laid by object-space position: dirt on the left half of the quad only.
TEST_F(PaintTest, FillByPositionPaintsThePatternAndCountsItsSolidTexels) {
  surface->FillBy([](Vec3 p) { return Color(0.4f, 0.3f, 0.2f, p.x < 0.5f ? 1.0f : 0.0f); });
  EXPECT_EQ(surface->SolidCount(3), 32 * 16);
  EXPECT_EQ(surface->SolidCount(0), 0);  // 0.4 is below one half
  EXPECT_EQ(surface->RecountSolid()[3], surface->SolidCount(3));
  EXPECT_NEAR(surface->GetTexture()->GetPixel(3, 20).a, 1.0f, 1e-3f);
  EXPECT_EQ(surface->GetTexture()->GetPixel(28, 20).a, 0.0f);
  // Wiping the dirt's alpha only: its colour stays, the count falls by exactly what was wiped.
  const int wiped =
      surface->Stamp(Vec3(2.25f, 0.5f, 0.0f), 0.2f, Color(0.0f), 1.0f, EPaintMode::Erase, Vec4(0, 0, 0, 1));
  EXPECT_GT(wiped, 0);
  EXPECT_EQ(surface->SolidCount(3), 32 * 16 - wiped);
  EXPECT_NEAR(surface->GetTexture()->GetPixel(8, 16).r, 0.4f, 0.01f);
}

// A surface woken with a pattern starts with it, at whatever size its texture has, and tells
// where its solid texels lie.
TEST(PaintPatternTest, TheInitialPatternIsLaidWhenTheSurfaceWakesAtAnySize) {
  for (const int size : {8, 16, 64}) {
    World world;
    SceneObject& o = world.CreateObject("dirt");
    o.SetActive(false);
    o.AddComponent<MeshRenderer>().mesh = UnitQuad();
    PaintableSurface& dirt = o.AddComponent<PaintableSurface>();
    dirt.textureWidth = dirt.textureHeight = size;
    dirt.initialPattern = [](Vec3 p) { return Color(0.3f, 0.2f, 0.1f, p.y > 0.75f ? 1.0f : 0.0f); };
    o.SetActive(true);
    EXPECT_EQ(dirt.SolidCount(3), size * size / 4) << size;
    const std::vector<Vec3> solid = dirt.SolidPositions(3);
    ASSERT_EQ(static_cast<int>(solid.size()), size * size / 4) << size;
    for (const Vec3& p : solid) EXPECT_GT(p.y, 0.75f) << size;
  }
}

}  // namespace

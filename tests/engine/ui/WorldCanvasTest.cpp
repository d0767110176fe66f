#include <gtest/gtest.h>

#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/Near.h"

using namespace engine;

namespace {

// A world-space canvas 200 x 40 units, a thousandth of a world unit each, standing at (1, 2, 3)
// turned a quarter round y, with a bar filling its left half; a screen canvas beside it.
class WorldCanvasTest : public uitest::UiFixture {
 protected:
  WorldCanvasTest() {
    SceneObject& object = world.CreateObject("Probe bar");
    object.transform.SetPositionAndRotation(Vec3(1, 2, 3), Euler(0, 90, 0));
    object.transform.SetLocalScale(Vec3(0.001f));
    canvas = &object.AddComponent<Canvas>();
    canvas->renderMode = ECanvasRenderMode::WorldSpace;
    canvas->referenceResolution = Vec2(200, 40);
    bar = &MakeImage(object, Vec2(0, 0), Vec2(200, 40));
    bar->type = EImageType::Filled;
    bar->fillAmount = 0.5f;
  }

  Canvas* canvas = nullptr;
  Image* bar = nullptr;
};

TEST_F(WorldCanvasTest, ItKeepsItsOwnSizeWhateverTheWindow) {
  for (const Vec2 screen : {Vec2(1080, 1920), Vec2(540, 960), Vec2(2000, 500)}) {
    SetScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_EQ(canvas->Size(), Vec2(200, 40));
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas->RootPose().rect.Size(), Vec2(200, 40));
  }
}

TEST_F(WorldCanvasTest, ItDrawsOnItsPlaneInTheSceneAndNotOverTheScreen) {
  Canvas& screen = MakeCanvas(0, "Hud");
  MakeImage(screen.gameObject, Vec2(10, 10), Vec2(50, 50));
  ASSERT_EQ(Canvas::InDrawOrder(world).size(), 1u);
  EXPECT_EQ(Canvas::InDrawOrder(world)[0], &screen);
  ASSERT_EQ(Canvas::WorldCanvases(world).size(), 1u);
  EXPECT_EQ(Canvas::WorldCanvases(world)[0], canvas);

  UiDrawList screenList;
  screenList.Build(world);
  EXPECT_EQ(screenList.Quads().size(), 1u);  // the HUD only

  UiDrawList plane;
  plane.BuildCanvas(*canvas);
  ASSERT_EQ(plane.Quads().size(), 1u);
  const UiQuad& q = plane.Quads()[0];
  EXPECT_TRUE(support::Near(q.corners[0], Vec2(-100, -20)));
  EXPECT_TRUE(support::Near(q.corners[2], Vec2(0, 20)));  // half filled
  // Canvas units are the object's local units: the bar's left end lies 0.1 along its local -x.
  const Vec3 left = Vec3(canvas->PlaneToWorld() * Vec4(q.corners[0], 0.0f, 1.0f));
  EXPECT_TRUE(support::Near(left, Vec3(1, 2, 3) + canvas->transform.Rotation() * Vec3(-0.1f, -0.02f, 0.0f)));
}

TEST_F(WorldCanvasTest, ItTakesNoPressesFromTheScreen) {
  int clicks = 0;
  MakeButton(canvas->gameObject, Vec2(0, 0), Vec2(200, 40), clicks);
  // A point the button's plane rectangle holds, were its units taken for pixels.
  Press(Vec2(50, 10));
  Release(Vec2(50, 10));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Events().IsPointerOverUI());
}

}  // namespace

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class CanvasTest : public uitest::UiFixture {};

TEST(CanvasScaleTest, ScaleBlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},                                   // the reference itself
      {{540, 960}, 0.5f, 0.5f},                                     // the default window: same shape, half size
      {{540, 960}, 0.0f, 0.5f},         {{1080, 960}, 0.0f, 1.0f},  // matching the width keeps it
      {{1080, 960}, 1.0f, 0.5f},                                    // matching the height halves it
      {{1080, 960}, 0.5f, 0.70710678f},                             // half way in log space: the geometric mean
      {{2160, 960}, 0.5f, 1.0f},                                    // twice as wide, half as tall
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, Vec2(1080, 1920), c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScaleTest, AMinimumSizeKeepsTheLayoutsWidthAndMostOfItsHeight) {
  struct Case {
    Vec2 screen;
    Vec2 size;  // canvas units
  };
  const Case cases[] = {
      {{540, 960}, {1080, 1920}},   // the reference shape: as laid out
      {{540, 1260}, {1080, 2520}},  // a tall phone keeps the width, with room above and below
      {{768, 1024}, {1247, 1663}},  // a tablet: width and height matched halfway, both above the minimum
      {{960, 540}, {2667, 1500}},   // on its side the height still holds a top bar, a middle and buttons
      {{1024, 768}, {2000, 1500}},
  };
  for (const Case& c : cases) {
    const float scale = Canvas::ComputeScaleFactor(c.screen, Vec2(1080, 1920), 0.5f, Vec2(1080, 1500));
    EXPECT_NEAR(c.screen.x / scale, c.size.x, 1.0f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(c.screen.y / scale, c.size.y, 1.0f) << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(CanvasTest, ACornerButtonFollowsTheWindowAtTwoSizes) {
  Canvas& canvas = MakeCanvas();
  SceneObject& o = world.CreateObject("Close", &canvas.gameObject);
  RectTransform& rect = o.AddComponent<RectTransform>();
  rect.Place(Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-20.0f, -20.0f), Vec2(100.0f));

  struct Case {
    int width, height;
    Vec2 topRight, bottomLeft;
  };
  const Case cases[] = {
      {1080, 1920, {1060, 1900}, {960, 1800}},
      {540, 960, {530, 950}, {480, 900}},  // everything at half size, still in the corner
  };
  for (const Case& c : cases) {
    SetScreen(c.width, c.height);
    const auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-3f) << c.width;
    EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-3f) << c.width;
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 1e-3f) << c.width;
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 1e-3f) << c.width;
    EXPECT_TRUE(rect.ContainsScreenPoint((c.topRight + c.bottomLeft) * 0.5f)) << c.width;
    EXPECT_NEAR(canvas.Size().x, 1080.0f, 1e-3f);
  }
}

TEST_F(CanvasTest, DrawOrderIsSortingOrderThenHierarchy) {
  Canvas& popup = MakeCanvas(10, "Popup");
  Canvas& hud = MakeCanvas(0, "Hud");
  Canvas& overlay = MakeCanvas(0, "Overlay");
  Canvas& hidden = MakeCanvas(-5, "Hidden");
  hidden.SetEnabled(false);
  const std::vector<Canvas*> order = Canvas::InDrawOrder(world);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &hud);
  EXPECT_EQ(order[1], &overlay);
  EXPECT_EQ(order[2], &popup);
}

}  // namespace

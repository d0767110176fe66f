/*
 * Places rectangles on a canvas of known size and compares hit tests, world corners and local
 * rectangles with values worked out by hand. Anchors pick a span of the parent, the size is added
 * to that span, and the pivot is the point that position, scale and rotation work on. Corner 0 is
 * the rectangle's own bottom-left and corner 2 its top-right, whichever way it is turned. Queries
 * follow a change at once, without a frame being run.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"
#include "tests/support/Near.h"

using namespace engine;

namespace {

class RectTransformTest : public uitest::UiFixture {};

// The canvas covers the 1080 × 1920 screen, its centre at (540, 960).
TEST_F(RectTransformTest, HitTestingFollowsAnchorsPivotsScaleAndRotation) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 scale;
    float rotation;
    Vec2 point;
    bool inside;
  };
  const Vec2 mid(0.5f), zero(0.0f), one(1.0f);
  // Edges count as inside: a centred width of 200 ends at 540 + 100 = 640, which hits, while 641
  // misses. Turned by 45 degrees, a square of 100 reaches 50 × √2 ≈ 70.7 from its centre, so x =
  // 605 is inside, but (580, 1000) is not, as 40 + 40 exceeds 70.7. A scale of zero can't be
  // inverted and must give no hit.
  const Case cases[] = {
      {"centred, at the centre", mid, mid, mid, zero, {200, 100}, one, 0, {540, 960}, true},
      {"centred, on the right edge", mid, mid, mid, zero, {200, 100}, one, 0, {640, 1010}, true},
      {"centred, just past the right edge", mid, mid, mid, zero, {200, 100}, one, 0, {641, 960}, false},
      {"bottom-left anchor, its corner", zero, zero, zero, {10, 20}, {100, 50}, one, 0, {10, 20}, true},
      {"bottom-left anchor, above the top", zero, zero, zero, {10, 20}, {100, 50}, one, 0, {50, 71}, false},
      {"top-right anchor and pivot, inside", one, one, one, {-10, -10}, {100, 100}, one, 0, {1069, 1909}, true},
      {"top-right anchor and pivot, past the right",
       one,
       one,
       one,
       {-10, -10},
       {100, 100},
       one,
       0,
       {1071, 1900},
       false},
      {"stretched with a 50 inset, inside", zero, one, mid, zero, {-100, -100}, one, 0, {51, 51}, true},
      {"stretched with a 50 inset, in the margin", zero, one, mid, zero, {-100, -100}, one, 0, {49, 500}, false},
      {"pivot bottom-left grows up and right", mid, mid, zero, zero, {100, 100}, one, 0, {545, 965}, true},
      {"pivot bottom-left, left of the anchor", mid, mid, zero, zero, {100, 100}, one, 0, {535, 965}, false},
      {"scaled twice about the centre, grown part", mid, mid, mid, zero, {100, 100}, {2, 2}, 0, {635, 960}, true},
      {"scaled twice, beyond", mid, mid, mid, zero, {100, 100}, {2, 2}, 0, {645, 960}, false},
      {"rotated 90: now tall", mid, mid, mid, zero, {200, 100}, one, 90, {540, 1055}, true},
      {"rotated 90: no longer wide", mid, mid, mid, zero, {200, 100}, one, 90, {630, 960}, false},
      {"rotated 45: a diamond's tip", mid, mid, mid, zero, {100, 100}, one, 45, {605, 960}, true},
      {"rotated 45: the square's old corner", mid, mid, mid, zero, {100, 100}, one, 45, {580, 1000}, false},
      {"rotated 90 about a corner pivot: swung left", mid, mid, zero, zero, {200, 100}, one, 90, {500, 1100}, true},
      {"rotated 90 about a corner pivot: not right", mid, mid, zero, zero, {200, 100}, one, 90, {600, 1000}, false},
      {"mirrored about a corner pivot: to the left", mid, mid, zero, zero, {100, 100}, {-1, 1}, 0, {500, 1000}, true},
      {"mirrored about a corner pivot: not right", mid, mid, zero, zero, {100, 100}, {-1, 1}, 0, {600, 1000}, false},
      {"scaled to nothing", mid, mid, mid, zero, {100, 100}, {0, 0}, 0, {540, 960}, false},
  };
  Canvas& canvas = MakeCanvas();
  for (const Case& c : cases) {
    // Earlier cases stay on the canvas. That does no harm, because each rectangle is asked about
    // itself alone, with no regard to what covers it.
    SceneObject& o = world.CreateObject(c.name, &canvas.gameObject);
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.Place(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    o.transform.SetLocalScale(Vec3(c.scale, 1.0f));
    o.transform.SetLocalEulerAngles(Vec3(0, 0, c.rotation));
    EXPECT_EQ(rect.ContainsScreenPoint(c.point), c.inside) << c.name;
  }
}

TEST_F(RectTransformTest, NestedLayoutCarriesTheParentsScaleAndRotation) {
  Canvas& canvas = MakeCanvas();
  SceneObject& panel = world.CreateObject("Panel", &canvas.gameObject);
  RectTransform& panelRect = panel.AddComponent<RectTransform>();
  // At half scale the 400 units become 200 pixels, covering x 440 to 640 and y 860 to 1060.
  panelRect.Place(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(400.0f));
  panel.transform.SetLocalScale(Vec3(0.5f, 0.5f, 1.0f));
  SceneObject& corner = world.CreateObject("Corner", &panel);
  RectTransform& cornerRect = corner.AddComponent<RectTransform>();
  cornerRect.Place(Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(0.0f), Vec2(100.0f));

  // The child fills the panel's top-right 100 units: 50 pixels at half scale.
  auto corners = cornerRect.GetWorldCorners();
  EXPECT_TRUE(support::Near(corners[0], Vec2(590, 1010), 1e-3f)) << "bottom-left";
  EXPECT_TRUE(support::Near(corners[2], Vec2(640, 1060), 1e-3f)) << "top-right";
  EXPECT_TRUE(cornerRect.ContainsScreenPoint({600, 1050}));
  // The screen's centre is inside the panel but outside the child, so a hit here would mean the
  // parent's rectangle was tested.
  EXPECT_FALSE(cornerRect.ContainsScreenPoint({540, 960}));

  // Turning the panel a quarter turn carries the child to its top-left.
  panel.transform.SetLocalEulerAngles(Vec3(0, 0, 90));
  corners = cornerRect.GetWorldCorners();
  // A quarter turn takes an offset (x, y) from the centre to (-y, x): (50, 50) becomes (-50, 50),
  // which is (490, 1010). The child's own bottom-left is now on its right-hand side on screen.
  EXPECT_TRUE(support::Near(corners[0], Vec2(490, 1010), 1e-3f))
      << "bottom-left after turning";  // (-y, x) of (50, 100) below the centre
  EXPECT_TRUE(support::Near(corners[2], Vec2(440, 1060), 1e-3f)) << "top-right after turning";
  EXPECT_TRUE(cornerRect.ContainsScreenPoint({460, 1040}));
}

TEST_F(RectTransformTest, LocalRectAndSizeWithCurrentAnchors) {
  Canvas& canvas = MakeCanvas();
  SceneObject& bar = world.CreateObject("Bar", &canvas.gameObject);
  RectTransform& rect = bar.AddComponent<RectTransform>();
  // Across, the anchors span all 1080 units and the size takes 80 off, leaving 1000. Upwards they
  // meet at one height, so 60 is the height itself.
  rect.Place(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.25f, 0.5f), Vec2(0.0f), Vec2(-80.0f, 60.0f));
  const Rect local = rect.GetRect();
  EXPECT_FLOAT_EQ(local.width, 1000.0f);
  EXPECT_FLOAT_EQ(local.height, 60.0f);
  EXPECT_FLOAT_EQ(local.x, -250.0f);  // relative to the pivot, a quarter of the way across

  // Keeps the anchors and solves for the size: 500 - 1080 = -580. On the vertical axis the span is
  // 0, so there the size is simply the height asked for.
  rect.SetSizeWithCurrentAnchors(EAxis::Horizontal, 500.0f);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, -580.0f);
  EXPECT_FLOAT_EQ(rect.GetRect().width, 500.0f);
  rect.SetSizeWithCurrentAnchors(EAxis::Vertical, 90.0f);
  EXPECT_FLOAT_EQ(rect.GetRect().height, 90.0f);
}

TEST_F(RectTransformTest, AnObjectWithoutARectPassesItsParentsRectThrough) {
  Canvas& canvas = MakeCanvas();
  // Having no rectangle of its own, it must not count as an empty one: the child would then
  // stretch over nothing.
  SceneObject& group = world.CreateObject("Group", &canvas.gameObject);  // a plain container
  SceneObject& child = world.CreateObject("Child", &group);
  RectTransform& rect = child.AddComponent<RectTransform>();
  // The inset applies to each side of the canvas's 1080 × 1920, so the far corner is at 1070 and
  // 1910.
  rect.Stretch(10.0f);
  const auto corners = rect.GetWorldCorners();
  EXPECT_TRUE(support::Near(corners[0], Vec2(10, 10), 1e-3f)) << "bottom-left";
  EXPECT_TRUE(support::Near(corners[2], Vec2(1070, 1910), 1e-3f)) << "top-right";
}

}  // namespace

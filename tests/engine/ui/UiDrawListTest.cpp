/*
 * Checks how a tree of UI elements becomes a flat list of quads, texts and transitions, and how
 * those become triangles and laid-out lines. The fixture tests set up elements in a World, call
 * Build, and read the list's Quads, Texts and Commands; some pass a quad on to UiGeometry and
 * measure the area of the triangles. The tests on transitions and text layout need no world and
 * call their functions directly. Changes to an element show up in the list only after another
 * Build.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TransitionEffect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiDrawListTest : public uitest::UiFixture {
 protected:
  UiDrawList list;
  // Returns the list so a test can rebuild and read in one expression. Each build replaces the
  // previous contents, which the tests that expect exactly one quad after several builds rely on.
  const UiDrawList& Build() {
    list.Build(world);
    return list;
  }
};

// Adds up half the cross product of two edges for each group of three vertices; edges (10, 0) and
// (10, 4) give 20. The absolute value makes the winding irrelevant, but overlapping triangles
// count twice. An empty list gives 0.
float TrianglesArea(const std::vector<UiGeometry::Vertex>& v) {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

// Only the texture's size and the border matter to these tests, so the pixels are left as the
// texture creates them.
std::shared_ptr<Sprite> MakeSprite(int size, Vec4 border) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(size, size);
  sprite->border = border;
  return sprite;
}

TEST_F(UiDrawListTest, NestedCanvasGroupsMultiplyAlpha) {
  struct Case {
    float outer, inner, image;
    bool innerEnabled;
    float drawn;
  };
  // The expected alpha is the product of the enabled groups and the image: 0.5 × 0.5 × 0.8 = 0.2,
  // or 0.5 × 0.8 = 0.4 with the inner group disabled. A drawn value of -1 marks a case where no
  // quad may appear.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, true, 1.0f},  {0.5f, 1.0f, 1.0f, true, 0.5f},
      {0.5f, 0.5f, 0.8f, true, 0.2f},  {0.5f, 0.5f, 0.8f, false, 0.4f},  // a disabled group counts for nothing
      {0.0f, 1.0f, 1.0f, true, -1.0f},                                   // invisible: not drawn at all
  };
  for (const Case& c : cases) {
    Canvas& canvas = MakeCanvas();
    canvas.gameObject.AddComponent<CanvasGroup>().alpha = c.outer;
    SceneObject& panel = MakeRect(canvas.gameObject, Vec2(0), Vec2(500), "Panel").gameObject;
    CanvasGroup& inner = panel.AddComponent<CanvasGroup>();
    inner.alpha = c.inner;
    // The disabled group keeps its alpha of 0.5, so the result of 0.4 can only come from the group
    // being switched off.
    inner.SetEnabled(c.innerEnabled);
    MakeImage(panel, Vec2(10), Vec2(100)).color = Color(1, 0, 0, c.image);
    Build();
    if (c.drawn < 0.0f) {
      EXPECT_TRUE(list.Quads().empty());
    } else {
      ASSERT_EQ(list.Quads().size(), 1u);
      EXPECT_NEAR(list.Quads()[0].color.a, c.drawn, 1e-6f) << c.outer << " " << c.inner << " " << c.image;
      EXPECT_EQ(list.Quads()[0].color.r, 1.0f);
    }
    // Removes the canvas at once, because the next case makes a new one and an old image would add
    // a second quad.
    world.DestroyImmediate(canvas.gameObject);
  }
}

TEST_F(UiDrawListTest, AFilledImageCutsItsQuadToTheFillAmount) {
  struct Case {
    EFillMethod method;
    int origin;
    float amount;
    Vec2 min, max, uvMin, uvMax;
  };
  // The bar spans x 100 to 500 and y 200 to 300. A quarter from origin 0 keeps x 100 to 200 with u
  // 0 to 0.25, and from origin 1 keeps x 400 to 500 with u 0.75 to 1. Position and texture are cut
  // by the same share, so the picture is cropped and not squeezed.
  const Case cases[] = {
      {EFillMethod::Horizontal, 0, 0.25f, {100, 200}, {200, 300}, {0, 0}, {0.25f, 1}},
      {EFillMethod::Horizontal, 1, 0.25f, {400, 200}, {500, 300}, {0.75f, 0}, {1, 1}},
      {EFillMethod::Vertical, 0, 0.5f, {100, 200}, {500, 250}, {0, 0}, {1, 0.5f}},
      {EFillMethod::Vertical, 1, 0.5f, {100, 250}, {500, 300}, {0, 0.5f}, {1, 1}},
      {EFillMethod::Horizontal, 0, 1.0f, {100, 200}, {500, 300}, {0, 0}, {1, 1}},
      {EFillMethod::Horizontal, 0, 1.7f, {100, 200}, {500, 300}, {0, 0}, {1, 1}},  // clamped
  };
  Canvas& canvas = MakeCanvas();
  Image& bar = MakeImage(canvas.gameObject, Vec2(100, 200), Vec2(400, 100));
  bar.sprite = MakeSprite(8, Vec4(0));
  bar.type = EImageType::Filled;
  for (const Case& c : cases) {
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.fillAmount = c.amount;
    Build();
    ASSERT_EQ(list.Quads().size(), 1u);
    const UiQuad& q = list.Quads()[0];
    // Corner 0 is the bottom left and corner 2 the opposite one, so these two fix the whole
    // upright quad.
    EXPECT_EQ(q.corners[0], c.min) << c.amount;
    EXPECT_EQ(q.corners[2], c.max) << c.amount;
    EXPECT_EQ(q.uvMin, c.uvMin) << c.amount;
    EXPECT_EQ(q.uvMax, c.uvMax) << c.amount;
    EXPECT_FALSE(q.radialFill);
  }
  // An empty bar gives no quad at all, not one without width.
  bar.fillAmount = 0.0f;
  EXPECT_TRUE(Build().Quads().empty());
}

TEST_F(UiDrawListTest, ARadialFillShowsItsShareOfTheImage) {
  Canvas& canvas = MakeCanvas();
  Image& timer = MakeImage(canvas.gameObject, Vec2(100), Vec2(200));
  timer.type = EImageType::Filled;
  timer.fillMethod = EFillMethod::Radial360;
  timer.fillOrigin = 2;  // top
  // The expected areas are shares of 40000. An eighth of a turn from the top cuts a triangle with
  // two sides of 100 from the middle, and 100 × 100 / 2 = 5000 is an eighth of that.
  const float full = 200.0f * 200.0f;
  // At eighths of a turn the sweep ends on a corner or the middle of a side, where the share of the
  // area is the share of the turn.
  for (const float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.875f}) {
    timer.fillAmount = amount;
    Build();
    ASSERT_EQ(list.Quads().size(), 1u);
    const UiQuad& q = list.Quads()[0];
    EXPECT_TRUE(q.radialFill);
    EXPECT_EQ(q.corners[0], Vec2(100));  // the quad stays whole; the sweep does the cutting
    std::vector<UiGeometry::Vertex> triangles;
    UiGeometry::AppendQuad(q, triangles);
    EXPECT_NEAR(TrianglesArea(triangles), full * amount, 1e-2f) << amount;
  }
  // Clockwise from the top, a quarter covers the top-right, not the top-left.
  timer.fillAmount = 0.25f;
  std::vector<UiGeometry::Vertex> triangles;
  UiGeometry::AppendQuad(Build().Quads()[0], triangles);
  // The image runs from x = 100 to 300, so its middle is at 200. The small allowance is for
  // rounding in the sweep.
  for (const UiGeometry::Vertex& v : triangles) EXPECT_GE(v.position.x, 200.0f - 1e-3f);
}

TEST_F(UiDrawListTest, ASlicedImageKeepsItsBorderAndShrinksItWhenTooSmall) {
  Canvas& canvas = MakeCanvas();
  Image& panel = MakeImage(canvas.gameObject, Vec2(0), Vec2(200, 100));
  panel.sprite = MakeSprite(64, Vec4(16));
  panel.type = EImageType::Sliced;
  // The slice border is a fraction of the quad, so 16 units are 0.08 of the width and 0.16 of the
  // height. The texture border is a fraction of the 64-pixel texture, 16 / 64 = 0.25. Only the
  // first changes with the size of the panel.
  const UiQuad wide = Build().Quads().at(0);
  EXPECT_FLOAT_EQ(wide.sliceBorder.x, 16.0f / 200.0f);
  EXPECT_FLOAT_EQ(wide.sliceBorder.y, 16.0f / 100.0f);
  EXPECT_FLOAT_EQ(wide.uvBorder.z, 0.25f);
  std::vector<UiGeometry::Vertex> triangles;
  UiGeometry::AppendQuad(wide, triangles);
  // Nine cells of two triangles each make 54 vertices, and together they must have the area of the
  // whole panel.
  EXPECT_EQ(triangles.size(), 9u * 6u);
  EXPECT_NEAR(TrianglesArea(triangles), 200.0f * 100.0f, 1e-2f);

  panel.GetRectTransform()->sizeDelta = Vec2(20.0f);  // smaller than the two borders together
  const UiQuad tiny = Build().Quads().at(0);
  // Two borders of 16 need 32 units but only 20 are there, so each shrinks to 10, half the width.
  // The middle row and column then have no size and give no triangles, which leaves four cells.
  EXPECT_FLOAT_EQ(tiny.sliceBorder.x, 0.5f);
  triangles.clear();
  UiGeometry::AppendQuad(tiny, triangles);
  EXPECT_EQ(triangles.size(), 4u * 6u);  // only the corners remain
}

TEST_F(UiDrawListTest, CommandsRunCanvasByCanvasInSortingOrderThenHierarchy) {
  // The canvas that must be drawn last is created first, so creation order alone would give the
  // wrong result.
  Canvas& top = MakeCanvas(1, "Top");
  Canvas& bottom = MakeCanvas(0, "Bottom");
  MakeImage(top.gameObject, Vec2(0), Vec2(10), "TopImage").color = Color(0, 0, 1, 1);
  Image& back = MakeImage(bottom.gameObject, Vec2(0), Vec2(10), "Back");
  back.color = Color(1, 0, 0, 1);
  Text& label = MakeRect(back.gameObject, Vec2(0), Vec2(10), "Label").gameObject.AddComponent<Text>();
  label.text = "Go";
  TransitionEffect& fade =
      MakeRect(bottom.gameObject, Vec2(0), Vec2(10), "Fade").gameObject.AddComponent<TransitionEffect>();
  fade.factor = 0.5f;

  Build();
  using K = UiDrawList::EKind;
  // The lower canvas comes first: its image, then that image's child label, then the fade that
  // follows as a sibling. The image of the higher canvas ends the list.
  ASSERT_EQ(list.Commands().size(), 4u);
  EXPECT_EQ(list.Commands()[0].kind, K::Quad);
  // A command's index counts within the list for its own kind, so it must be used with Quads,
  // Texts or Transitions according to the kind.
  EXPECT_EQ(list.Quads()[list.Commands()[0].index].color, Color(1, 0, 0, 1));
  EXPECT_EQ(list.Commands()[1].kind, K::Text);
  EXPECT_EQ(list.Commands()[2].kind, K::Transition);
  EXPECT_EQ(list.Commands()[3].kind, K::Quad);
  EXPECT_EQ(list.Quads()[list.Commands()[3].index].color, Color(0, 0, 1, 1));

  // Three ways to drop out of the list: a transition with factor 0, a disabled canvas and an
  // inactive object. Only the back image is left.
  fade.factor = 0.0f;
  top.SetEnabled(false);
  label.gameObject.SetActive(false);
  Build();
  EXPECT_EQ(list.Commands().size(), 1u);
}

TEST_F(UiDrawListTest, OutlinesFollowTheCanvasScale) {
  SetScreen(540, 960);  // canvas scale 0.5
  Canvas& canvas = MakeCanvas();
  Image& badge = MakeImage(canvas.gameObject, Vec2(100), Vec2(100));
  Outline& outline = badge.gameObject.AddComponent<Outline>();
  outline.effectColor = Color(0, 0, 0, 1);
  outline.effectDistance = Vec2(4, -4);
  badge.color = Color(1, 1, 1, 0.5f);
  Text& title = MakeRect(canvas.gameObject, Vec2(0, 400), Vec2(600, 100), "Title").gameObject.AddComponent<Text>();
  title.text = "Level 3";
  title.fontSize = 60.0f;
  title.gameObject.AddComponent<Outline>().effectDistance = Vec2(6, -6);

  Build();
  ASSERT_EQ(list.Quads().size(), 5u);  // four outline copies beneath the image
  // At half scale the image's corner moves from 100 to 50 and the offset of (4, -4) becomes (2,
  // -2), which puts the first copy at (52, 48). The copies come before the image, so it is drawn
  // over them.
  EXPECT_EQ(list.Quads()[0].corners[0], Vec2(52, 48));
  // The outline takes on the image's transparency: its own alpha of 1 times 0.5.
  EXPECT_EQ(list.Quads()[0].color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(list.Quads()[4].corners[0], Vec2(50, 50));
  ASSERT_EQ(list.Texts().size(), 1u);
  // A text does not get extra copies; its outline travels as a flag and a distance on the one
  // entry. Font size and distance are halved with the canvas, 60 to 30 and 6 to 3.
  const UiText& text = list.Texts()[0];
  EXPECT_FLOAT_EQ(text.fontSize, 30.0f);
  EXPECT_TRUE(text.outline);
  EXPECT_EQ(text.outlineDistance, Vec2(3, -3));
  ASSERT_EQ(text.lines.size(), 1u);
  EXPECT_EQ(text.lines[0].text, "Level 3");
}

TEST_F(UiDrawListTest, ARotatedTextReportsItsAngleAndSize) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rect = MakeRect(canvas.gameObject, Vec2(100), Vec2(400, 100), "Tilted");
  rect.transform.SetLocalEulerAngles(Vec3(0, 0, 30));
  rect.transform.SetLocalScale(Vec3(2.0f));
  Text& text = rect.gameObject.AddComponent<Text>();
  text.text = "Hi";
  const UiText& out = Build().Texts().at(0);
  EXPECT_NEAR(out.rotation, 30.0f, 1e-3f);
  // The test sets no font size, so 80 is the default of 40 doubled by the local scale of 2.
  EXPECT_NEAR(out.fontSize, 80.0f, 1e-3f);
}

TEST(UiGeometryTest, TransitionsCoverTheirShareOfTheScreen) {
  struct Case {
    ETransitionMode mode;
    float factor;
    float coveredShare;
    float alpha;
  };
  // A fade covers the whole screen and puts its factor in the alpha, while a wipe stays opaque and
  // covers its factor as a share of the screen. A fade at 0 gives no triangles.
  const Case cases[] = {
      {ETransitionMode::Fade, 0.25f, 1.0f, 0.25f},
      {ETransitionMode::WipeLeft, 0.25f, 0.25f, 1.0f},
      {ETransitionMode::WipeDown, 0.6f, 0.6f, 1.0f},
      {ETransitionMode::Fade, 0.0f, 0.0f, 0.0f},
  };
  const Vec2 screen(1080, 1920);
  for (const Case& c : cases) {
    std::vector<UiGeometry::Vertex> triangles;
    UiGeometry::AppendTransition(UiTransition{c.mode, c.factor, Color(0, 0, 0, 1)}, screen, triangles);
    EXPECT_NEAR(TrianglesArea(triangles) / (screen.x * screen.y), c.coveredShare, 1e-4f);
    // With nothing to draw there is no first vertex to read.
    if (!triangles.empty()) {
      EXPECT_FLOAT_EQ(triangles[0].color.a, c.alpha);
    }
  }
  // A wipe to the left comes in from the right-hand edge.
  std::vector<UiGeometry::Vertex> wipe;
  UiGeometry::AppendTransition(UiTransition{ETransitionMode::WipeLeft, 0.25f, Color(1)}, screen, wipe);
  // A quarter of 1080 is 270, so the band starts at x = 1080 - 270 = 810.
  for (const UiGeometry::Vertex& v : wipe) EXPECT_GE(v.position.x, 810.0f);
}

TEST(TextLayoutTest, AlignmentPlacesTheBaseline) {
  // Monospace at size 10: 6 units a character, line height 12, ascent 8, descent 2.
  const MonospaceTextMeasurer measurer;
  const Rect rect{0, 0, 100, 50};
  struct Case {
    ETextAlignment alignment;
    Vec2 origin;
  };
  // Four characters are 24 wide, so x is 0, (100 - 24) / 2 = 38 or 100 - 24 = 76. The line is 2
  // taller than ascent plus descent, and half of that goes below: at the bottom the baseline is 1
  // + 2 = 3, in the middle 19 + 3 = 22, and at the top 50 - 1 - 8 = 41.
  const Case cases[] = {
      {ETextAlignment::UpperLeft, {0, 41}},
      {ETextAlignment::MiddleCenter, {38, 22}},
      {ETextAlignment::LowerRight, {76, 3}},
      {ETextAlignment::MiddleRight, {76, 22}},
  };
  for (const Case& c : cases) {
    const auto lines = TextLayout::LayOut("abcd", 10.0f, false, c.alignment, rect, true, measurer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].width, 24.0f);
    EXPECT_FLOAT_EQ(lines[0].origin.x, c.origin.x) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(lines[0].origin.y, c.origin.y) << static_cast<int>(c.alignment);
  }
}

TEST(TextLayoutTest, WrapsBetweenWordsAndAtNewLines) {
  const MonospaceTextMeasurer measurer;
  // At 6 units a character, 30 units hold exactly five, so "aa bb" just fits and "cc" moves down.
  const Rect narrow{0, 0, 30, 100};
  struct Case {
    const char* text;
    bool wrap;
    std::vector<std::string> lines;
  };
  // The space at a wrap is dropped, and a new line breaks even with wrapping off. A word too long
  // for the width stays whole on its own line, and empty text gives no lines.
  const Case cases[] = {
      {"aa bb cc", true, {"aa bb", "cc"}},
      {"aa bb cc", false, {"aa bb cc"}},
      {"a\nb", false, {"a", "b"}},
      {"unbreakable x", true, {"unbreakable", "x"}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& line :
         TextLayout::LayOut(c.text, 10.0f, false, ETextAlignment::UpperLeft, narrow, c.wrap, measurer))
      got.push_back(line.text);
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

}  // namespace

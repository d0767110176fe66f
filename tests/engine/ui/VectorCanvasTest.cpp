/*
 * Checks the software canvas that draws anti-aliased shapes into a texture, and the paths it fills
 * and strokes. The fixture holds a clear 64 × 64 texture with a canvas drawing into it; a test
 * draws, then reads single pixels or the sum of the alpha. Tests that draw several independent
 * pictures call Clear in between. The path tests work without a canvas and look at the flattened
 * points directly. Pixel centres lie at half coordinates, which most expected values here depend
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/VectorCanvas.h"

using namespace engine;

namespace {

class VectorCanvasTest : public ::testing::Test {
 protected:
  // The texture must be declared before the canvas, since members are built in this order and the
  // canvas draws into it.
  Texture texture{64, 64, Color(0.0f)};
  VectorCanvas canvas{texture};

  float Alpha(int x, int y) const { return texture.At(x, y)[3] / 255.0f; }
  Color Pixel(int x, int y) const { return texture.GetPixel(x, y); }
  // For an opaque shape this sum is its area in pixels, because an edge pixel counts by the share
  // of it that is covered.
  float TotalAlpha() const {
    float sum = 0.0f;
    for (int y = 0; y < texture.height; ++y)
      for (int x = 0; x < texture.width; ++x) sum += Alpha(x, y);
    return sum;
  }
};

const Color RED(1, 0, 0, 1), BLUE(0, 0, 1, 1), WHITE(1.0f);

TEST_F(VectorCanvasTest, CircleCoverageAtCentreEdgeAndOutside) {
  // The point (32.5, 32.5) is the centre of pixel (32, 32), so the centre of pixel (42, 32) lies
  // exactly 10 away and is half covered. Pixel (40, 40) is about 11.3 away, outside the circle.
  canvas.FillCircle(Vec2(32.5f, 32.5f), 10.0f, WHITE);
  struct Case {
    int x, y;
    float alpha;
  };
  const Case cases[] = {
      {32, 32, 1.0f},  // centre
      {38, 38, 1.0f},  // inside, 8.5 px out
      {42, 32, 0.5f},  // pixel centre right on the edge
      {32, 22, 0.5f},  // the same below
      {44, 32, 0.0f},  // outside
      {40, 40, 0.0f},  // diagonal, outside the circle but inside its box
      {0, 0, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Alpha(c.x, c.y), c.alpha, 0.02f) << c.x << "," << c.y;
}

TEST_F(VectorCanvasTest, EdgesAreAntiAliasedAndFallOffSmoothly) {
  canvas.FillCircle(Vec2(32.0f, 32.0f), 20.3f, WHITE);
  int partial = 0;
  float previous = 1.0f;
  for (int x = 32; x < 64; ++x) {
    const float a = Alpha(x, 32);
    // Walking outwards, coverage may only fall; the small allowance is for rounding. The edge
    // crosses this row near x = 52.3.
    EXPECT_LE(a, previous + 1e-3f) << "coverage rises again at x=" << x;
    if (a > 0.0f && a < 1.0f) ++partial;
    previous = a;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 2);  // about a pixel of blur, no more
  // The circle's area is about 1294.6 pixels, so 3 pixels of error is roughly a quarter of a
  // percent.
  EXPECT_NEAR(TotalAlpha(), PI * 20.3f * 20.3f, 3.0f);
}

TEST_F(VectorCanvasTest, PolygonCoverageAddsUpToItsArea) {
  const Vec2 tri[] = {{10.3f, 5.7f}, {50.2f, 12.1f}, {30.6f, 55.4f}};
  canvas.FillPolygon(tri, EFillRule::NonZero, WHITE);
  const Vec2 ab = tri[1] - tri[0], ac = tri[2] - tri[0];
  // Half the cross product of two sides gives the exact area, about 926.6 pixels, and the
  // tolerance of half a percent is about 4.6.
  const float area = 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
  EXPECT_NEAR(TotalAlpha(), area, area * 0.005f);
  EXPECT_FLOAT_EQ(Alpha(30, 25), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(5, 50), 0.0f);
}

TEST_F(VectorCanvasTest, FillRulesDecideOverlapsAndHoles) {
  struct Case {
    const char* name;
    EFillRule rule;
    bool innerReversed;
    float innerAlpha;
  };
  // Inside the inner square the turns add up to 2 when both contours run the same way and cancel
  // to 0 when they oppose. Non-zero fills the first and leaves the second open; even-odd sees an
  // even number both times and leaves a hole.
  const Case cases[] = {
      {"nonzero, same turn: filled", EFillRule::NonZero, false, 1.0f},
      {"nonzero, opposite turn: hole", EFillRule::NonZero, true, 0.0f},
      {"evenodd, same turn: hole", EFillRule::EvenOdd, false, 0.0f},
      {"evenodd, opposite turn: hole", EFillRule::EvenOdd, true, 0.0f},
  };
  for (const Case& c : cases) {
    canvas.Clear();
    VectorPath path;
    // Both squares go into one path, because the rule weighs contours only within a single fill.
    path.MoveTo({8, 8}), path.LineTo({56, 8}), path.LineTo({56, 56}), path.LineTo({8, 56}), path.Close();
    const Vec2 inner[] = {{24, 24}, {40, 24}, {40, 40}, {24, 40}};
    path.MoveTo(c.innerReversed ? inner[3] : inner[0]);
    // Reversed, the corners run 3, 2, 1, 0, which traces the same square the other way round.
    for (int i = 1; i < 4; ++i) path.LineTo(c.innerReversed ? inner[3 - i] : inner[i]);
    path.Close();
    canvas.FillPath(path, c.rule, WHITE);
    EXPECT_FLOAT_EQ(Alpha(32, 32), c.innerAlpha) << c.name;
    EXPECT_FLOAT_EQ(Alpha(12, 12), 1.0f) << c.name;
  }
}

TEST_F(VectorCanvasTest, PentagramCentreDependsOnTheRule) {
  std::vector<Vec2> star;
  for (int i = 0; i < 5; ++i) {
    const float a = (90.0f + 144.0f * i) * DEG2RAD;  // every second corner of a pentagon
    star.push_back(Vec2(32.0f) + 28.0f * Vec2(std::cos(a), std::sin(a)));
  }
  // The star winds twice around its middle, so non-zero fills it and even-odd leaves it open.
  canvas.FillPolygon(star, EFillRule::NonZero, WHITE);
  EXPECT_FLOAT_EQ(Alpha(32, 32), 1.0f);
  canvas.Clear();
  canvas.FillPolygon(star, EFillRule::EvenOdd, WHITE);
  EXPECT_FLOAT_EQ(Alpha(32, 32), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(32, 56), 1.0f);  // the top point is filled either way
}

TEST_F(VectorCanvasTest, RoundedRectCornersAreTransparent) {
  // The square covers the whole canvas, and its corner circles have their centres 16 pixels in.
  // Pixel (8, 8) is about 10.6 from the nearest one and is solid, while (2, 2) is about 19.1 away
  // and clear.
  canvas.FillRoundRect(Vec2(32.0f), Vec2(64.0f), 16.0f, 0.0f, WHITE);
  const int corners[][2] = {{0, 0}, {63, 0}, {0, 63}, {63, 63}, {2, 2}};
  for (const auto& c : corners) EXPECT_FLOAT_EQ(Alpha(c[0], c[1]), 0.0f) << c[0] << "," << c[1];
  const int solid[][2] = {{32, 32}, {32, 0}, {0, 32}, {63, 32}, {32, 63}, {8, 8}};
  for (const auto& s : solid) EXPECT_FLOAT_EQ(Alpha(s[0], s[1]), 1.0f) << s[0] << "," << s[1];
}

TEST_F(VectorCanvasTest, RotatedRectTurnsAboutItsCentre) {
  // Turned by 90 degrees, the bar is 6 wide and 40 high, from y = 12 to 52.
  canvas.FillRoundRect(Vec2(32.0f), Vec2(40.0f, 6.0f), 0.0f, 90.0f, WHITE);
  EXPECT_FLOAT_EQ(Alpha(32, 50), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(50, 32), 0.0f);
}

TEST_F(VectorCanvasTest, EllipseReachesItsRadiiOnEachAxis) {
  // The samples lie 22.5 and 26.5 pixels from the centre along x, either side of the radius of 24,
  // and 8.5 and 12.5 along y, either side of 10.
  canvas.FillEllipse(Vec2(32.0f), Vec2(24.0f, 10.0f), 0.0f, WHITE);
  EXPECT_FLOAT_EQ(Alpha(54, 32), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(58, 32), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(32, 40), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(32, 44), 0.0f);
}

TEST_F(VectorCanvasTest, GradientsHitTheirEndColours) {
  // The gradient runs between the centres of the first and last pixel, so those two hit the end
  // colours exactly. Pixel 32 lies at 32 / 63, about 0.51, hence the wider tolerance.
  canvas.FillRoundRect(Vec2(32.0f), Vec2(64.0f), 0.0f, 0.0f,
                       VectorPaint::Linear({0.5f, 0}, {63.5f, 0}, {{0, RED}, {1, BLUE}}));
  EXPECT_NEAR(Pixel(0, 10).r, 1.0f, 0.01f);
  EXPECT_NEAR(Pixel(0, 10).b, 0.0f, 0.01f);
  EXPECT_NEAR(Pixel(63, 50).b, 1.0f, 0.01f);
  EXPECT_NEAR(Pixel(63, 50).r, 0.0f, 0.01f);
  EXPECT_NEAR(Pixel(32, 30).r, 0.5f, 0.03f);

  canvas.Clear();
  // White and red differ in green and blue, so green shows how far the gradient has gone. Pixel
  // (52, 32) is exactly 20 from the centre, at the last stop.
  canvas.FillRoundRect(Vec2(32.0f), Vec2(64.0f), 0.0f, 0.0f,
                       VectorPaint::Radial({32.5f, 32.5f}, 20, {{0, WHITE}, {1, RED}}));
  EXPECT_NEAR(Pixel(32, 32).g, 1.0f, 0.03f);
  EXPECT_NEAR(Pixel(52, 32).g, 0.0f, 0.03f);
  EXPECT_NEAR(Pixel(0, 0).g, 0.0f, 0.01f) << "past the end the last colour holds";
}

TEST_F(VectorCanvasTest, StrokesHaveWidthAndRoundCaps) {
  const Vec2 line[] = {{16, 32}, {48, 32}};
  // A width of 8 covers y from 28 to 36, and the caps reach x = 52. Pixel (51, 35) is about 4.9
  // from the end point, so a round cap of radius 4 misses it where a square one would cover it.
  canvas.StrokePolyline(line, false, 8.0f, WHITE);
  EXPECT_FLOAT_EQ(Alpha(32, 33), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(32, 29), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(32, 37), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(50, 32), 1.0f);  // the cap reaches half the width past the end
  EXPECT_FLOAT_EQ(Alpha(53, 32), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(51, 35), 0.0f);  // and is round, not square
}

TEST_F(VectorCanvasTest, ArcsAndCurvesPassThroughTheirPoints) {
  // Angles start at the positive x axis and turn towards positive y. At 45 degrees the arc passes
  // (46.1, 46.1), and (18, 18) is on the opposite side of the circle.
  canvas.StrokeArc(Vec2(32.0f), 20.0f, 0.0f, 90.0f, 3.0f, WHITE);
  EXPECT_GT(Alpha(46, 46), 0.9f);  // 45 degrees
  EXPECT_FLOAT_EQ(Alpha(18, 18), 0.0f);

  canvas.Clear();
  VectorPath curve;
  curve.MoveTo({4, 4});
  curve.CubicTo({4, 60}, {60, 60}, {60, 4});
  canvas.StrokePath(curve, 3.0f, WHITE);
  EXPECT_GT(Alpha(32, 46), 0.9f);  // B(0.5) = (32, 46)
  // This point is enclosed by the curve, so it must stay clear: a stroke paints the line and not
  // the area within.
  EXPECT_FLOAT_EQ(Alpha(32, 32), 0.0f);

  canvas.Clear();
  VectorPath quad;
  quad.MoveTo({4, 4});
  quad.QuadTo({32, 60}, {60, 4});
  // The path has no Close, yet it fills up to the straight line between its ends.
  canvas.FillPath(quad, EFillRule::NonZero, WHITE);
  EXPECT_GT(Alpha(32, 30), 0.9f);  // below B(0.5) = (32, 32)
  EXPECT_FLOAT_EQ(Alpha(32, 36), 0.0f);
}

// How far the flat pieces of a path stray from the curve they stand for, sampled along each piece.
float WorstStray(const VectorPath& path, const std::function<float(Vec2)>& distanceToCurve) {
  float worst = 0.0f;
  const std::vector<Vec2>& p = path.Contours().front().points;
  // Each piece is sampled at nine points, because its ends lie on the curve and the stray is
  // largest in between. Only the first contour is looked at.
  for (size_t i = 1; i < p.size(); ++i)
    for (int k = 0; k <= 8; ++k) worst = std::max(worst, distanceToCurve(glm::mix(p[i - 1], p[i], k / 8.0f)));
  return worst;
}

TEST(VectorPathTest, CurvesAreFlattenedWithinAFifthOfAPixel) {
  VectorPath arc;
  arc.ArcTo(Vec2(0.0f), 500.0f, 0.0f, 270.0f);
  EXPECT_LE(WorstStray(arc, [](Vec2 p) { return std::abs(glm::length(p) - 500.0f); }), 0.21f);
  // At radius 500, a stray of 0.2 allows about 83 pieces for 270 degrees. The limit of 200 leaves
  // room but catches needless detail.
  EXPECT_LT(arc.Contours().front().points.size(), 200u) << "and not much finer";

  const Vec2 a(0, 0), b(0, 400), c(400, 400), d(400, 0);
  VectorPath cubic;
  cubic.MoveTo(a);
  cubic.CubicTo(b, c, d);
  // Finds the nearest of 4001 points on the exact cubic. The distance can come out slightly too
  // large but not too small, so this cannot hide a stray.
  auto onCubic = [&](Vec2 p) {
    float best = 1e9f;
    for (int i = 0; i <= 4000; ++i) {
      const float t = i / 4000.0f, u = 1 - t;
      best = std::min(best, glm::length(p - (u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d)));
    }
    return best;
  };
  EXPECT_LE(WorstStray(cubic, onCubic), 0.21f);
  EXPECT_EQ(cubic.CurrentPoint(), d);
}

TEST(VectorPathTest, ContoursStartAtMovesAndCloseBackToTheirStart) {
  VectorPath path;
  path.MoveTo({1, 1});
  path.MoveTo({2, 2});  // a move with nothing drawn replaces the one before
  path.LineTo({3, 2});
  path.Close();
  path.LineTo({2, 5});  // after a close, drawing goes on from the contour's start
  // Three contours were started but the first had nothing drawn, so two remain: the closed one and
  // the one that goes on from (2, 2).
  ASSERT_EQ(path.Contours().size(), 2u);
  EXPECT_EQ(path.Contours()[0].points.front(), Vec2(2, 2));
  EXPECT_TRUE(path.Contours()[0].closed);
  EXPECT_EQ(path.Contours()[1].points, (std::vector<Vec2>{{2, 2}, {2, 5}}));
}

TEST_F(VectorCanvasTest, OverKeepsStraightAlpha) {
  canvas.FillCircle(Vec2(32.0f), 10.0f, Color(1, 0, 0, 0.5f));
  const Color alone = Pixel(32, 32);
  EXPECT_NEAR(alone.r, 1.0f, 0.01f) << "colour is not darkened by its own alpha";
  EXPECT_NEAR(alone.a, 0.5f, 0.01f);

  canvas.Clear();
  canvas.FillCircle(Vec2(32.0f), 10.0f, BLUE);
  canvas.FillCircle(Vec2(32.0f), 10.0f, Color(1, 0, 0, 0.5f));
  const Color mixed = Pixel(32, 32);
  // Half red over opaque blue gives 0.5 of each colour, and the alpha stays at 0.5 + 1 × 0.5 = 1.
  EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
  EXPECT_NEAR(mixed.a, 1.0f, 0.01f);
}

TEST_F(VectorCanvasTest, EraseCutsThrough) {
  canvas.FillCircle(Vec2(32.0f), 20.0f, WHITE);
  VectorPaint cut(WHITE);
  // The blend is part of the paint, so the same fill call can draw or cut. The check at (32, 46)
  // lies between the two radii, where the first circle must be untouched.
  cut.blend = EBlend::Erase;
  canvas.FillCircle(Vec2(32.0f), 8.0f, cut);
  EXPECT_FLOAT_EQ(Alpha(32, 32), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(32, 46), 1.0f);
}

TEST_F(VectorCanvasTest, ShadowIsASofterCopyBeneath) {
  canvas.FillCircle(Vec2(32.0f), 12.0f, WHITE);
  // The shadow is made from what is already on the canvas, so it comes after the shape it belongs
  // to. Moved down by 6, it is centred on (32, 26); the two pixels compared below are both 15.5
  // from the circle's centre, so only the shift sets them apart.
  canvas.AddShadow(Vec2(0.0f, -6.0f), 4.0f, Color(0, 0, 0, 0.5f));
  EXPECT_NEAR(Pixel(32, 32).r, 1.0f, 0.01f) << "the shape stays on top";
  EXPECT_GT(Alpha(32, 16), 0.1f);  // below the circle, where the shadow fell
  EXPECT_LT(Alpha(32, 16), 0.5f);
  EXPECT_LT(Pixel(32, 16).r, 0.01f);
  EXPECT_LT(Alpha(32, 47), Alpha(32, 16)) << "above, less shadow";
  EXPECT_FLOAT_EQ(Alpha(2, 60), 0.0f);
}

TEST_F(VectorCanvasTest, OutlineRingsTheShapeBeneath) {
  canvas.FillCircle(Vec2(32.0f), 12.0f, WHITE);
  // Like the shadow, the outline follows what has been drawn so far. Here it fills the band from
  // 12 to 16 pixels out.
  canvas.AddOutline(4.0f, Color(0, 0, 0, 1));
  EXPECT_NEAR(Pixel(32, 32).r, 1.0f, 0.01f);
  const Color band = Pixel(32 + 14, 32);  // 14 px out: inside the 4 px band
  EXPECT_FLOAT_EQ(band.a, 1.0f);
  EXPECT_LT(band.r, 0.01f);
  EXPECT_FLOAT_EQ(Alpha(32 + 18, 32), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(32 + 13, 32 + 13), 0.0f);  // round, following the circle
}

TEST_F(VectorCanvasTest, ShapesOffTheCanvasAreClipped) {
  // Both shapes have points outside the texture, and the circle's centre is outside too. Pixel (0,
  // 63) is still only about 8.5 from that centre, and the triangle's slanted side passes above
  // pixel (63, 0) at about y = 4.
  canvas.FillCircle(Vec2(-5.0f, 70.0f), 20.0f, WHITE);
  const Vec2 tri[] = {{-100, -100}, {300, -100}, {50, 10}};
  canvas.FillPolygon(tri, EFillRule::NonZero, WHITE);
  EXPECT_FLOAT_EQ(Alpha(0, 63), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(63, 0), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(63, 63), 0.0f);
}

TEST_F(VectorCanvasTest, LayersCompositeOver) {
  Texture layerTexture(64, 64, Color(0.0f));
  VectorCanvas layer(layerTexture);
  layer.Clear();
  layer.FillCircle(Vec2(32.0f), 10.0f, RED);
  canvas.FillCircle(Vec2(32.0f), 20.0f, BLUE);
  // The layer's red is weighted by 0.5 over the blue. At (32, 48), about 16.5 out, the layer is
  // clear and the blue must come through unchanged.
  canvas.DrawLayer(layer, 0.5f);
  EXPECT_NEAR(Pixel(32, 32).r, 0.5f, 0.01f);
  EXPECT_NEAR(Pixel(32, 48).b, 1.0f, 0.01f);
}

}  // namespace

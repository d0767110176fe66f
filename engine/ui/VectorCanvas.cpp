/*
 * Rasterises antialiased shapes into a four-byte-per-pixel texture, and adds layers, shadows and
 * outlines. Circles, ellipses and rounded rectangles turn a signed distance straight into coverage
 * through PaintDistance. Polygons, paths and strokes first write coverage into the shared mask;
 * Composite then paints it and zeroes it, so a Cover call must be followed by Composite on the box
 * it produced. PaintCoverage blends the pixels for both routes. The bounds record the area that
 * may hold paint; Clear, DrawLayer, AddShadow and AddOutline work from them, so drawing has to
 * extend them through Include.
 */
#include "engine/ui/VectorCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Vertical coverage therefore moves in steps of 1/16, while horizontal coverage is computed
// exactly from the crossings.
constexpr int SUBSAMPLES = 16;  // sample rows per pixel row when filling polygons
constexpr float FAR = 1e20f;

// Distance is negative inside the shape. The edge is a ramp one pixel wide: -0.5 gives full cover,
// 0 gives half and 0.5 gives none.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

// Clamping comes before the cast because converting an out-of-range float to a byte is undefined;
// adding 0.5 rounds to nearest.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Straight-alpha "over": colour channels in 0..255, coverage-weighted alpha in 0..1.
inline void BlendOver(std::uint8_t* px, float r, float g, float b, float sa) {
  // A transparent pixel's stored colour means nothing, so it is replaced rather than mixed in.
  // This also keeps outA above zero in the division below.
  if (sa >= 0.998f || px[3] == 0) {
    px[0] = ToByte(r), px[1] = ToByte(g), px[2] = ToByte(b), px[3] = ToByte(sa * 255.0f);
    return;
  }
  // Straight alpha needs the colours weighted by their alphas and divided by the result. Red 200
  // at 0.25 over an opaque 100 keeps 0.75 of the old, giving 125 at full alpha.
  const float keep = px[3] * (1.0f / 255.0f) * (1.0f - sa);
  const float outA = sa + keep;
  const float inv = 1.0f / outA;
  px[0] = ToByte((r * sa + px[0] * keep) * inv);
  px[1] = ToByte((g * sa + px[1] * keep) * inv);
  px[2] = ToByte((b * sa + px[2] * keep) * inv);
  px[3] = ToByte(outA * 255.0f);
}

// The same with the new colour going beneath what is there.
inline void BlendUnder(std::uint8_t* px, float r, float g, float b, float sa) {
  if (px[3] == 255 || sa <= 0.0f) return;
  if (px[3] == 0) {
    px[0] = ToByte(r), px[1] = ToByte(g), px[2] = ToByte(b), px[3] = ToByte(sa * 255.0f);
    return;
  }
  const float da = px[3] * (1.0f / 255.0f);
  // The new colour gets just the share the pixel lets through: alpha 51 (0.2) with 0.5 beneath
  // adds 0.4, making 0.6, or 153.
  const float under = sa * (1.0f - da);
  const float outA = da + under;
  const float inv = 1.0f / outA;
  px[0] = ToByte((px[0] * da + r * under) * inv);
  px[1] = ToByte((px[1] * da + g * under) * inv);
  px[2] = ToByte((px[2] * da + b * under) * inv);
  px[3] = ToByte(outA * 255.0f);
}

// Passing -sinA turns the other way, which is how the shape methods bring a pixel into the shape's
// unrotated frame.
Vec2 Rotate(Vec2 v, float cosA, float sinA) { return Vec2(cosA * v.x - sinA * v.y, sinA * v.x + cosA * v.y); }

// Half extents of a box of half size `half` turned by the angle.
Vec2 RotatedExtent(Vec2 half, float cosA, float sinA) {
  return Vec2(std::abs(cosA) * half.x + std::abs(sinA) * half.y, std::abs(sinA) * half.x + std::abs(cosA) * half.y);
}

float EllipseDistance(Vec2 q, Vec2 r) {
  // A close estimate of the distance near the edge, which is where it matters.
  const float k1 = glm::length(q / (r * r));
  // At the centre the formula would be 0/0, so the depth to the nearer side is returned.
  if (k1 <= 0.0f) return -std::min(r.x, r.y);
  const float k0 = glm::length(q / r);
  // k0 is 1 on the edge, and k1 scales the result to pixels. For a circle it is exact: radius 5 at
  // distance 7 gives 1.4 * 0.4 / 0.28 = 2.
  return k0 * (k0 - 1.0f) / k1;
}

float RoundRectDistance(Vec2 q, Vec2 half, float radius) {
  // Measures to the box shrunk by the radius, then takes the radius off again. With half size (10,
  // 5) and radius 2, the point (13, 0) gives d = (5, -3) and a distance of 5 - 2 = 3.
  const Vec2 d = glm::abs(q) - half + Vec2(radius);
  return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

// Three box blurs in a row approximate a Gaussian of the given deviation.
std::array<int, 3> BoxRadii(float sigma) {
  const float ideal = std::sqrt(12.0f * sigma * sigma / 3.0f + 1.0f);
  int lower = static_cast<int>(std::floor(ideal));
  // Box widths must be odd to have a centre sample. For sigma 2 the ideal is 4.12, so lower is 3,
  // upper 5 and m 2, giving widths 3, 3, 5 and radii 1, 1, 2.
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const int m = static_cast<int>(
      std::round((12.0f * sigma * sigma - 3.0f * lower * lower - 12.0f * lower - 9.0f) / (-4.0f * lower - 4.0f)));
  std::array<int, 3> radii{};
  for (int i = 0; i < 3; ++i) radii[i] = ((i < m ? lower : upper) - 1) / 2;
  return radii;
}

// Slides a running sum along the line, so the cost does not grow with the radius. Samples outside
// count as zero because the divisor stays the same. The input and output must be different
// buffers, since samples are read again when they leave the window.
void BoxBlurLine(const float* in, float* out, int n, int stride, int radius) {
  const float scale = 1.0f / (2 * radius + 1);
  float sum = 0.0f;
  for (int i = 0; i < std::min(radius, n); ++i) sum += in[i * stride];
  for (int i = 0; i < n; ++i) {
    if (i + radius < n) sum += in[(i + radius) * stride];
    out[i * stride] = sum * scale;
    if (i - radius >= 0) sum -= in[(i - radius) * stride];
  }
}

void Blur(std::vector<float>& a, int w, int h, float sigma) {
  if (sigma <= 0.0f) return;
  std::vector<float> tmp(a.size());
  for (const int r : BoxRadii(sigma)) {
    if (r <= 0) continue;
    // Rows go into tmp and columns come back into a, so the result ends up in a even when a radius
    // is skipped.
    for (int y = 0; y < h; ++y) BoxBlurLine(&a[static_cast<size_t>(y) * w], &tmp[static_cast<size_t>(y) * w], w, 1, r);
    for (int x = 0; x < w; ++x) BoxBlurLine(&tmp[x], &a[x], h, w, r);
  }
}

}  // namespace

// The bounds start as the whole texture, so the first Clear also wipes whatever it held before.
// The canvas keeps a pointer, so the texture must outlive it.
VectorCanvas::VectorCanvas(Texture& t)
    : target(&t), mask(static_cast<size_t>(t.width) * t.height, 0.0f), bounds{0, 0, t.width, t.height} {}

void VectorCanvas::Clear() {
  // Clearing just the bounds is enough as long as painting has extended them.
  for (int y = bounds.y0; y < bounds.y1; ++y)
    std::fill_n(target->At(bounds.x0, y), (bounds.x1 - bounds.x0) * 4, std::uint8_t{0});
  bounds = {};
  target->MarkChanged();
}

VectorCanvas::Box VectorCanvas::Clip(float x0, float y0, float x1, float y1) const {
  const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
  // Clamping before the cast keeps huge values such as FAR within int range. The upper ends are
  // exclusive: 2.3 to 5.1 becomes 2 to 6, which is pixels 2 to 5.
  return {static_cast<int>(std::floor(std::clamp(x0, 0.0f, w))), static_cast<int>(std::floor(std::clamp(y0, 0.0f, h))),
          static_cast<int>(std::ceil(std::clamp(x1, 0.0f, w))), static_cast<int>(std::ceil(std::clamp(y1, 0.0f, h)))};
}

void VectorCanvas::Include(const Box& box) {
  if (box.Empty()) return;
  if (bounds.Empty()) {
    bounds = box;
    return;
  }
  bounds = {std::min(bounds.x0, box.x0), std::min(bounds.y0, box.y0), std::max(bounds.x1, box.x1),
            std::max(bounds.y1, box.y1)};
}

// Blends the paint over the box wherever coverage(x, y) is above zero.
template <class Cover>
static void PaintCoverage(Texture& target, const VectorCanvas::Box& box, const VectorPaint& paint, Cover&& coverage) {
  // Coverage is called exactly once for each pixel of the box, which Composite relies on to clear
  // the mask as it reads.
  const bool solid = paint.kind == VectorPaint::EKind::Solid;
  constexpr int LUT = 256;
  std::array<Color, LUT> lut;
  // Gradients are sampled into a table once, so a pixel costs a lookup rather than a full
  // evaluation. Colours are scaled to 0..255 but alpha stays in 0..1, as BlendOver expects.
  if (!solid)
    for (int i = 0; i < LUT; ++i) lut[i] = paint.ColorAt(static_cast<float>(i) / (LUT - 1)) * Color(255, 255, 255, 1);
  const Color flat = paint.color * Color(255, 255, 255, 1);
  const bool erase = paint.blend == EBlend::Erase;
  for (int y = box.y0; y < box.y1; ++y) {
    std::uint8_t* px = target.At(box.x0, y);
    for (int x = box.x0; x < box.x1; ++x, px += 4) {
      const float m = coverage(x, y);
      if (m <= 0.0f) continue;
      const Color& c =
          solid ? flat
                : lut[static_cast<int>(
                      std::clamp(paint.GradientPosition(Vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f) * (LUT - 1) + 0.5f)];
      const float sa = c.a * m;
      // Erasing lowers alpha and leaves the colour: strength 0.25 takes alpha 200 to 150.
      if (erase) px[3] = ToByte(px[3] * (1.0f - sa));
      else BlendOver(px, c.r, c.g, c.b, sa);
    }
  }
}

template <class Distance>
void VectorCanvas::PaintDistance(const Box& box, const VectorPaint& paint, Distance&& distance) {
  if (box.Empty()) return;
  PaintCoverage(*target, box, paint, [&](int x, int y) { return Coverage(distance(Vec2(x + 0.5f, y + 0.5f))); });
  // Erasing adds no paint, so the bounds need not grow.
  if (paint.blend != EBlend::Erase) Include(box);
  target->MarkChanged();
}

void VectorCanvas::FillCircle(Vec2 c, float r, const VectorPaint& paint) {
  // The extra pixel on each side leaves room for the soft edge.
  const Box box = Clip(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1);
  PaintDistance(box, paint, [&](Vec2 p) { return glm::length(p - c) - r; });
}

void VectorCanvas::StrokeCircle(Vec2 c, float r, float width, const VectorPaint& paint) {
  const float e = r + width * 0.5f + 1.0f;
  const Box box = Clip(c.x - e, c.y - e, c.x + e, c.y + e);
  // The distance to the ring's centre line, less half the width. With radius 10 and width 4, a
  // point 12 from the centre lies on the outer edge and gets half cover.
  PaintDistance(box, paint, [&](Vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; });
}

void VectorCanvas::FillEllipse(Vec2 c, Vec2 radii, float rotation, const VectorPaint& paint) {
  // A negative width tells StrokeEllipse to fill; FillRoundRect uses the same signal.
  StrokeEllipse(c, radii, rotation, -1.0f, paint);
}

void VectorCanvas::StrokeEllipse(Vec2 c, Vec2 radii, float rotation, float width, const VectorPaint& paint) {
  // Keeps EllipseDistance from dividing by a zero radius.
  radii = glm::max(radii, Vec2(1e-3f));
  const float cosA = std::cos(rotation * DEG2RAD), sinA = std::sin(rotation * DEG2RAD);
  const Vec2 e = RotatedExtent(radii + Vec2(std::max(width, 0.0f) * 0.5f + 1.0f), cosA, sinA);
  const Box box = Clip(c.x - e.x, c.y - e.y, c.x + e.x, c.y + e.y);
  PaintDistance(box, paint, [&](Vec2 p) {
    const float d = EllipseDistance(Rotate(p - c, cosA, -sinA), radii);
    return width < 0.0f ? d : std::abs(d) - width * 0.5f;
  });
}

void VectorCanvas::FillRoundRect(Vec2 c, Vec2 size, float radius, float rotation, const VectorPaint& paint) {
  StrokeRoundRect(c, size, radius, rotation, -1.0f, paint);
}

void VectorCanvas::StrokeRoundRect(Vec2 c, Vec2 size, float radius, float rotation, float width,
                                   const VectorPaint& paint) {
  const Vec2 half = glm::max(size * 0.5f, Vec2(0.0f));
  // A radius over half the shorter side would fold the corners over each other: a 20 by 10 box
  // with radius 8 gets 5.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const float cosA = std::cos(rotation * DEG2RAD), sinA = std::sin(rotation * DEG2RAD);
  const Vec2 e = RotatedExtent(half + Vec2(std::max(width, 0.0f) * 0.5f + 1.0f), cosA, sinA);
  const Box box = Clip(c.x - e.x, c.y - e.y, c.x + e.x, c.y + e.y);
  PaintDistance(box, paint, [&](Vec2 p) {
    const float d = RoundRectDistance(Rotate(p - c, cosA, -sinA), half, radius);
    return width < 0.0f ? d : std::abs(d) - width * 0.5f;
  });
}

void VectorCanvas::FillPolygon(std::span<const Vec2> points, EFillRule rule, const VectorPaint& paint) {
  const std::span<const Vec2> one[] = {points};
  Composite(CoverContours(one, rule), paint);
}

void VectorCanvas::FillPath(const VectorPath& path, EFillRule rule, const VectorPaint& paint) {
  std::vector<std::span<const Vec2>> contours;
  // The contours go in together, so an inner one can cut a hole in an outer one according to the
  // fill rule.
  for (const VectorPath::Contour& c : path.Contours()) contours.emplace_back(c.points);
  Composite(CoverContours(contours, rule), paint);
}

// Scan-converts the contours into the mask and returns the box it wrote. Edges are sorted by their
// lower end, and an active list holds those crossing the current sample row. Sorted crossings are
// paired into inside spans, whose widths add up to the pixel coverage.
VectorCanvas::Box VectorCanvas::CoverContours(std::span<const std::span<const Vec2>> contours, EFillRule rule) {
  struct Edge {
    float yTop, yBottom, xAtBottom, dxdy;
    int winding;
  };
  std::vector<Edge> edges;
  float minY = FAR, maxY = -FAR, minX = FAR, maxX = -FAR;
  for (const std::span<const Vec2> c : contours) {
    if (c.size() < 3) continue;
    for (size_t i = 0; i < c.size(); ++i) {
      // The modulo joins the last point to the first, so contours are filled as closed shapes.
      const Vec2 a = c[i], b = c[(i + 1) % c.size()];
      minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
      // A horizontal edge crosses no sample row and would divide by zero in the slope. Its x is
      // counted before the skip, so the box still includes it.
      if (a.y == b.y) continue;
      const Vec2 lo = a.y < b.y ? a : b, hi = a.y < b.y ? b : a;
      edges.push_back({hi.y, lo.y, lo.x, (hi.x - lo.x) / (hi.y - lo.y), a.y < b.y ? 1 : -1});
      minY = std::min(minY, lo.y), maxY = std::max(maxY, hi.y);
    }
  }
  const Box box = Clip(minX, minY, maxX, maxY);
  if (edges.empty() || box.Empty()) return {};
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yBottom < b.yBottom; });

  const int w = box.x1 - box.x0;
  // Partial holds the part-covered ends of spans, and full holds the changes in whole-pixel cover.
  // The two spare slots take writes from spans that end on the right border.
  std::vector<float> partial(w + 2, 0.0f), full(w + 2, 0.0f);
  std::vector<const Edge*> active;
  std::vector<std::pair<float, int>> crossings;
  size_t next = 0;
  const float weight = 1.0f / SUBSAMPLES;
  // A span from 1.25 to 3.5 adds 0.75 to partial[1] and 0.5 to partial[3], and raises full at 2
  // and lowers it at 3, so pixel 2 is whole. The amounts are scaled by the row weight.
  auto addSpan = [&](float xa, float xb) {
    xa = std::clamp(xa - box.x0, 0.0f, static_cast<float>(w));
    xb = std::clamp(xb - box.x0, 0.0f, static_cast<float>(w));
    if (xb <= xa) return;
    const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
    if (ia == ib) {
      partial[ia] += (xb - xa) * weight;
      return;
    }
    partial[ia] += (ia + 1 - xa) * weight;
    full[ia + 1] += weight;
    full[ib] -= weight;
    partial[ib] += (xb - ib) * weight;
  };

  for (int y = box.y0; y < box.y1; ++y) {
    for (int s = 0; s < SUBSAMPLES; ++s) {
      // Rows are sampled at their middle. An edge counts from its lower end up to but excluding
      // its upper end, so a vertex shared by two stacked edges is crossed once.
      const float sy = y + (s + 0.5f) * weight;
      while (next < edges.size() && edges[next].yBottom <= sy) active.push_back(&edges[next++]);
      std::erase_if(active, [sy](const Edge* e) { return e->yTop <= sy; });
      crossings.clear();
      for (const Edge* e : active) crossings.emplace_back(e->xAtBottom + (sy - e->yBottom) * e->dxdy, e->winding);
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      float spanStart = 0.0f;
      for (const auto& [x, dir] : crossings) {
        // Two nested contours running the same way give winding 2, which is inside under NonZero
        // but outside under the even-odd test.
        const bool wasInside = rule == EFillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        winding += dir;
        const bool inside = rule == EFillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        if (!wasInside && inside) spanStart = x;
        else if (wasInside && !inside) addSpan(spanStart, x);
      }
    }
    float* row = &mask[static_cast<size_t>(y) * Width() + box.x0];
    float run = 0.0f;
    for (int x = 0; x < w; ++x) {
      // The running sum turns the changes back into cover. The cap absorbs rounding, and the row
      // buffers are zeroed for the next row.
      run += full[x];
      row[x] = std::min(partial[x] + run, 1.0f);
      partial[x] = full[x] = 0.0f;
    }
    partial[w] = full[w] = partial[w + 1] = full[w + 1] = 0.0f;
  }
  return box;
}

// Adds a stroke of half width hw to the mask and grows total by the area touched, so several calls
// can share one Composite.
void VectorCanvas::CoverStroke(std::span<const Vec2> points, bool closed, float hw, Box& total) {
  if (points.empty() || hw <= 0.0f) return;
  const size_t n = points.size();
  // A single point becomes one segment of zero length, which draws a round dot.
  const size_t segments = n == 1 ? 1 : (closed ? n : n - 1);
  for (size_t i = 0; i < segments; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % n];
    const Box box = Clip(std::min(a.x, b.x) - hw - 1, std::min(a.y, b.y) - hw - 1, std::max(a.x, b.x) + hw + 1,
                         std::max(a.y, b.y) + hw + 1);
    if (box.Empty()) continue;
    const Vec2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // Zero here pins h to 0 for such a segment, so the distance is measured from the point itself.
    const float inv = len2 > 0.0f ? 1.0f / len2 : 0.0f;
    for (int y = box.y0; y < box.y1; ++y) {
      float* row = &mask[static_cast<size_t>(y) * Width()];
      for (int x = box.x0; x < box.x1; ++x) {
        const Vec2 pa = Vec2(x + 0.5f, y + 0.5f) - a;
        const float h = std::clamp(glm::dot(pa, ba) * inv, 0.0f, 1.0f);
        const float c = Coverage(glm::length(pa - ba * h) - hw);
        row[x] = std::max(row[x], c);  // union of the round-capped pieces
      }
    }
    total = total.Empty() ? box
                          : Box{std::min(total.x0, box.x0), std::min(total.y0, box.y0), std::max(total.x1, box.x1),
                                std::max(total.y1, box.y1)};
  }
}

void VectorCanvas::StrokePolyline(std::span<const Vec2> points, bool closed, float width, const VectorPaint& paint) {
  Box box;
  CoverStroke(points, closed, width * 0.5f, box);
  Composite(box, paint);
}

void VectorCanvas::StrokePath(const VectorPath& path, float width, const VectorPaint& paint) {
  Box box;
  // The contours are gathered in the mask before one Composite, so a translucent stroke does not
  // darken where they cross.
  for (const VectorPath::Contour& c : path.Contours()) CoverStroke(c.points, c.closed, width * 0.5f, box);
  Composite(box, paint);
}

void VectorCanvas::StrokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width,
                             const VectorPaint& paint) {
  VectorPath path;
  path.ArcTo(centre, radius, fromDegrees, toDegrees);
  StrokePath(path, width, paint);
}

void VectorCanvas::Composite(const Box& box, const VectorPaint& paint) {
  if (box.Empty()) return;
  const int width = Width();
  PaintCoverage(*target, box, paint, [&](int x, int y) {
    float& m = mask[static_cast<size_t>(y) * width + x];
    const float cover = m;
    // A box smaller than the area written would leave cover behind for the next shape.
    m = 0.0f;  // the mask stays clear between shapes
    return cover;
  });
  if (paint.blend != EBlend::Erase) Include(box);
  target->MarkChanged();
}

void VectorCanvas::DrawLayer(const VectorCanvas& layer, float opacity) {
  const Box& b = layer.bounds;
  // Layers share the origin with no offset, so the loop is limited to the pixels both canvases
  // have.
  const Box box{std::max(b.x0, 0), std::max(b.y0, 0), std::min({b.x1, Width(), layer.Width()}),
                std::min({b.y1, Height(), layer.Height()})};
  if (box.Empty()) return;
  const float scale = opacity / 255.0f;
  for (int y = box.y0; y < box.y1; ++y) {
    const std::uint8_t* src = layer.target->At(box.x0, y);
    std::uint8_t* px = target->At(box.x0, y);
    for (int x = box.x0; x < box.x1; ++x, src += 4, px += 4)
      if (src[3] != 0) BlendOver(px, src[0], src[1], src[2], src[3] * scale);
  }
  Include(box);
  target->MarkChanged();
}

void VectorCanvas::AddShadow(Vec2 offset, float blur, Color color) {
  if (bounds.Empty()) return;
  // The blur runs at a deviation of half the blur value, so this margin is six deviations plus a
  // little for rounding.
  const float margin = 3.0f * blur + 2.0f;
  const int dx = static_cast<int>(std::round(offset.x)), dy = static_cast<int>(std::round(offset.y));
  const Box box = Clip(std::min(bounds.x0, bounds.x0 + dx) - margin, std::min(bounds.y0, bounds.y0 + dy) - margin,
                       std::max(bounds.x1, bounds.x1 + dx) + margin, std::max(bounds.y1, bounds.y1 + dy) + margin);
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  // A soft shadow loses nothing at half resolution, and blurs four times faster there.
  const int shift = blur >= 2.0f ? 1 : 0;
  const int step = 1 << shift;
  // Sizes round up so a leftover column or row gets a cell: 5 pixels at step 2 need 3.
  const int sw = (w + step - 1) / step, sh = (h + step - 1) / step;
  // Averages alpha over a block: four opaque pixels at step 2 add up to 1.
  const float share = 1.0f / (255.0f * step * step);
  std::vector<float> small(static_cast<size_t>(sw) * sh, 0.0f);
  const int fromX = std::max(box.x0, bounds.x0 + dx), toX = std::min(box.x1, bounds.x1 + dx);
  // Walks the shifted bounds and reads the source at minus the offset. Alpha is gathered in full
  // before painting starts, because the shadow goes into the same texture.
  for (int y = std::max(box.y0, bounds.y0 + dy); fromX < toX && y < std::min(box.y1, bounds.y1 + dy); ++y) {
    float* row = &small[static_cast<size_t>((y - box.y0) >> shift) * sw];
    const std::uint8_t* src = target->At(fromX - dx, y - dy);
    for (int x = fromX; x < toX; ++x, src += 4) row[(x - box.x0) >> shift] += src[3] * share;
  }
  // The deviation is given in small-grid cells: blur 8 is 4 pixels, or 2 cells at step 2.
  Blur(small, sw, sh, blur * 0.5f / step);
  std::vector<int> column0(w), column1(w);
  std::vector<float> columnT(w);
  for (int x = 0; x < w; ++x) {
    // Maps pixel centres to cell centres for bilinear sampling: at step 2, pixel 3 lands at 1.25,
    // between cells 1 and 2 with weight 0.25. The column values are kept because they repeat on
    // each row.
    const float fx = std::clamp((x + 0.5f) / step - 0.5f, 0.0f, sw - 1.0f);
    column0[x] = static_cast<int>(fx);
    column1[x] = std::min(column0[x] + 1, sw - 1);
    columnT[x] = fx - column0[x];
  }
  const Color c = color * Color(255, 255, 255, 1);
  for (int y = 0; y < h; ++y) {
    const float fy = std::clamp((y + 0.5f) / step - 0.5f, 0.0f, sh - 1.0f);
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
    const float ty = fy - y0;
    const float* below = &small[static_cast<size_t>(y0) * sw];
    const float* above = &small[static_cast<size_t>(y1) * sw];
    std::uint8_t* px = target->At(box.x0, box.y0 + y);
    for (int x = 0; x < w; ++x, px += 4) {
      if (px[3] == 255) continue;  // nothing shows through
      const int x0 = column0[x], x1 = column1[x];
      const float tx = columnT[x];
      const float b0 = below[x0] + (below[x1] - below[x0]) * tx;
      const float a0 = above[x0] + (above[x1] - above[x0]) * tx;
      BlendUnder(px, c.r, c.g, c.b, c.a * (b0 + (a0 - b0) * ty));
    }
  }
  Include(box);
  target->MarkChanged();
}

void VectorCanvas::AddOutline(float width, Color color) {
  if (bounds.Empty() || width <= 0.0f) return;
  const int reach = static_cast<int>(std::ceil(width + 1.5f));  // no cover past this many pixels
  const Box box = Clip(bounds.x0 - reach, bounds.y0 - reach, bounds.x1 + reach, bounds.y1 + reach);
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  // Marks no pixel within reach; it must stay larger than any usable offset or squared distance.
  constexpr int NONE = 1 << 20;
  std::vector<std::uint8_t> solid(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* px = target->At(box.x0, box.y0 + y);
    for (int x = 0; x < w; ++x) solid[static_cast<size_t>(y) * w + x] = px[4 * x + 3] >= 128;
  }
  // Row offset to the nearest at least half-opaque pixel in the same column, within reach.
  std::vector<int> offset(static_cast<size_t>(w) * h), run(w, NONE);
  // The first pass finds the nearest solid pixel at or below each row number, as a negative
  // offset. The second runs backwards and replaces it where the other side is strictly nearer.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      run[x] = solid[i] ? 0 : (run[x] < reach ? run[x] + 1 : NONE);
      offset[i] = run[x] == NONE ? NONE : -run[x];
    }
  std::fill(run.begin(), run.end(), NONE);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      run[x] = solid[i] ? 0 : (run[x] < reach ? run[x] + 1 : NONE);
      if (run[x] < std::abs(offset[i])) offset[i] = run[x];
    }
  const Color c = color * Color(255, 255, 255, 1);
  const int reach2 = reach * reach;
  std::vector<int> lastFound(w);
  for (int y = 0; y < h; ++y) {
    const int* row = &offset[static_cast<size_t>(y) * w];
    // Column of the last candidate at or before x, to skip pixels with none in reach.
    int last = -NONE;
    for (int x = 0; x < w; ++x) lastFound[x] = last = row[x] != NONE ? x : last;
    std::uint8_t* px = target->At(box.x0, box.y0 + y);
    for (int x = 0; x < w; ++x, px += 4) {
      if (px[3] == 255) continue;
      // If the last candidate up to the window's right end lies left of the window, the costly
      // search can be skipped.
      if (lastFound[std::min(w - 1, x + reach)] < x - reach) continue;
      int best = NONE, bestX = 0;
      for (int xx = std::max(0, x - reach); xx <= std::min(w - 1, x + reach); ++xx) {
        if (row[xx] == NONE) continue;
        // The nearest pixel within a column is also that column's best candidate, so one test per
        // column finds the overall nearest. Offsets of 3 across and 4 down give 25.
        const int d2 = (xx - x) * (xx - x) + row[xx] * row[xx];
        if (d2 < best) best = d2, bestX = xx;
      }
      if (best > reach2) continue;
      // The edge lies beyond the nearest opaque pixel's centre by how far over half it is covered.
      const float edge = target->At(box.x0 + bestX, box.y0 + y + row[bestX])[3] / 255.0f - 0.5f;
      // With width 2 and an opaque neighbour, edge is 0.5: a pixel 2 away gets full cover and one
      // 3 away gets none. Blending beneath keeps the artwork's soft rim on top.
      BlendUnder(px, c.r, c.g, c.b, c.a * Coverage(std::sqrt(static_cast<float>(best)) - edge - width));
    }
  }
  Include(box);
  target->MarkChanged();
}

}  // namespace engine

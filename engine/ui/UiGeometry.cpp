/*
 * Expands quads and transitions into triangles appended to the caller's vector, leaving what is
 * already there. AppendQuad picks the radial, sliced or plain route, and these build their corners
 * through At, which maps normalised positions to screen position, uv and colour. AppendTransition
 * builds screen rectangles, or a ring of cells for the iris.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
using Vertex = UiGeometry::Vertex;

// A point of the quad at normalised coordinates (s across, t up); the quad is a parallelogram.
Vertex At(const UiQuad& q, Vec2 st) {
  // Corner 0 is the origin, corner 3 gives the s axis and corner 1 the t axis; corner 2 is not
  // read, as the parallelogram implies it.
  const Vec2 position = q.corners[0] + (q.corners[3] - q.corners[0]) * st.x + (q.corners[1] - q.corners[0]) * st.y;
  return Vertex{position, q.uvMin + (q.uvMax - q.uvMin) * st, q.color};
}

void Triangle(std::vector<Vertex>& out, const Vertex& a, const Vertex& b, const Vertex& c) {
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

void Cell(std::vector<Vertex>& out, const Vertex& bl, const Vertex& tl, const Vertex& tr, const Vertex& br) {
  Triangle(out, bl, tl, tr);
  Triangle(out, bl, tr, br);
}

// Cuts the quad into a 3 by 3 grid. Positions use sliceBorder and uvs use uvBorder, so the border
// keeps its share of the texture while the middle stretches.
void Sliced(const UiQuad& q, std::vector<Vertex>& out) {
  const std::array<float, 4> xs{0.0f, q.sliceBorder.x, 1.0f - q.sliceBorder.z, 1.0f};
  const std::array<float, 4> ys{0.0f, q.sliceBorder.y, 1.0f - q.sliceBorder.w, 1.0f};
  const std::array<float, 4> us{0.0f, q.uvBorder.x, 1.0f - q.uvBorder.z, 1.0f};
  const std::array<float, 4> vs{0.0f, q.uvBorder.y, 1.0f - q.uvBorder.w, 1.0f};
  const Vec2 uvSize = q.uvMax - q.uvMin;
  auto vertex = [&](int i, int j) {
    Vertex v = At(q, Vec2(xs[i], ys[j]));
    v.uv = q.uvMin + uvSize * Vec2(us[i], vs[j]);
    return v;
  };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A zero border, or borders that meet or overlap, leaves a column or row without size, and
      // its cells are skipped.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      Cell(out, vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i + 1, j));
    }
}

// Where a ray from the centre at `degrees` leaves the square [-1, 1]², as normalised coordinates.
Vec2 SquareEdge(float degrees) {
  const Vec2 d(std::cos(degrees * DEG2RAD), std::sin(degrees * DEG2RAD));
  // The larger component is at least about 0.707, so the division cannot hit zero. At 45 degrees p
  // is (1, 1), the top-right corner.
  const Vec2 p = d / std::max(std::abs(d.x), std::abs(d.y));
  return (p + 1.0f) * 0.5f;
}

// Builds a fan of triangles around the centre. The fan needs a step at each quad corner it passes,
// or a triangle's straight outer side would cut that corner off.
void Radial(const UiQuad& q, std::vector<Vertex>& out) {
  static constexpr float ORIGIN_DEGREES[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = ORIGIN_DEGREES[std::clamp(q.fillOrigin, 0, 3)];
  const float direction = q.fillClockwise ? -1.0f : 1.0f;
  const float sweep = Clamp01(q.fillAmount) * 360.0f;
  std::vector<float> steps{0.0f};  // angles from the start, along the fill direction
  for (const float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Filling half clockwise from the bottom starts at -90 and sweeps 180. The corners then lie
    // 225, 135, 45 and 315 along, so the steps become 0, 45, 135, 180 and give three triangles.
    const float along = Repeat((corner - start) * direction, 360.0f);
    if (along > 0.0f && along < sweep) steps.push_back(along);
  }
  std::sort(steps.begin(), steps.end());
  steps.push_back(sweep);
  const Vertex centre = At(q, Vec2(0.5f));
  for (size_t i = 0; i + 1 < steps.size(); ++i)
    Triangle(out, centre, At(q, SquareEdge(start + direction * steps[i])),
             At(q, SquareEdge(start + direction * steps[i + 1])));
}

void ScreenRect(std::vector<Vertex>& out, Vec2 min, Vec2 max, Color c) {
  Cell(out, {min, Vec2(0, 0), c}, {Vec2(min.x, max.y), Vec2(0, 1), c}, {max, Vec2(1, 1), c},
       {Vec2(max.x, min.y), Vec2(1, 0), c});
}
}  // namespace

void UiGeometry::AppendQuad(const UiQuad& quad, std::vector<Vertex>& out) {
  // Radial fill is tested first, so a quad with both settings is drawn without slicing.
  if (quad.radialFill) return Radial(quad, out);
  if (quad.Sliced()) return Sliced(quad, out);
  Cell(out, At(quad, Vec2(0, 0)), At(quad, Vec2(0, 1)), At(quad, Vec2(1, 1)), At(quad, Vec2(1, 0)));
}

void UiGeometry::AppendTransition(const UiTransition& t, Vec2 screen, std::vector<Vertex>& out) {
  const float f = Clamp01(t.factor);
  if (f <= 0.0f) return;
  switch (t.mode) {
    case ETransitionMode::Fade: {
      Color c = t.color;
      c.a *= f;
      return ScreenRect(out, Vec2(0.0f), screen, c);
    }
    // The wipe's name is the way its edge moves: on a screen 1000 wide, a factor of 0.25 covers x
    // from 750 to 1000.
    case ETransitionMode::WipeLeft: return ScreenRect(out, Vec2(screen.x * (1.0f - f), 0.0f), screen, t.color);
    case ETransitionMode::WipeRight: return ScreenRect(out, Vec2(0.0f), Vec2(screen.x * f, screen.y), t.color);
    case ETransitionMode::WipeUp: return ScreenRect(out, Vec2(0.0f), Vec2(screen.x, screen.y * f), t.color);
    case ETransitionMode::WipeDown: return ScreenRect(out, Vec2(0.0f, screen.y * (1.0f - f)), screen, t.color);
    case ETransitionMode::Iris: {
      const Vec2 centre = screen * 0.5f;
      const float reach = glm::length(centre);
      // The outer ring's polygon must still reach past the screen's corners.
      const float outer = reach / std::cos(PI / IRIS_SEGMENTS) + 1.0f;
      // The hole shrinks from the half diagonal to zero, so at factor 1 the ring has become a full
      // disc.
      const float inner = reach * (1.0f - f);
      for (int i = 0; i < IRIS_SEGMENTS; ++i) {
        const float a0 = 2.0f * PI * static_cast<float>(i) / IRIS_SEGMENTS;
        const float a1 = 2.0f * PI * static_cast<float>(i + 1) / IRIS_SEGMENTS;
        const Vec2 d0(std::cos(a0), std::sin(a0));
        const Vec2 d1(std::cos(a1), std::sin(a1));
        Cell(out, {centre + d0 * inner, Vec2(0), t.color}, {centre + d0 * outer, Vec2(0), t.color},
             {centre + d1 * outer, Vec2(0), t.color}, {centre + d1 * inner, Vec2(0), t.color});
      }
      return;
    }
  }
}

}  // namespace engine

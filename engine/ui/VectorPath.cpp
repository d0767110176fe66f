/*
 * Builds outlines by reducing each curve and arc to short lines as it is added, so contours hold
 * nothing but points. Curves and arcs pick a segment count from their size, then feed LineTo,
 * which appends to the open contour. Each contour is created with one point, which is why front()
 * and back() need no check.
 */
#include "engine/ui/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float TOLERANCE = 0.2f;  // pixels a flattened curve may stray from the true one
constexpr int MAX_SEGMENTS = 128;

int CurveSegments(float secondDifference) {
  // A piece covering 1/n of a curve strays at most secondDifference / (8 n^2), solved here for n:
  // 160 gives sqrt(100) = 10. A straight curve gives 0, raised to 1.
  const int n = static_cast<int>(std::ceil(std::sqrt(secondDifference / (8.0f * TOLERANCE))));
  return std::clamp(n, 1, MAX_SEGMENTS);
}
}  // namespace

VectorPath::Contour& VectorPath::Current() {
  // Drawing on after Close starts a new contour at the closed one's first point.
  if (contours.empty() || contours.back().closed) {
    const Vec2 start = contours.empty() ? Vec2(0.0f) : contours.back().points.front();
    contours.push_back({{start}, false});
  }
  return contours.back();
}

Vec2 VectorPath::CurrentPoint() const {
  if (contours.empty()) return Vec2(0.0f);
  const Contour& c = contours.back();
  return c.closed ? c.points.front() : c.points.back();
}

void VectorPath::MoveTo(Vec2 p) {
  if (!contours.empty() && !contours.back().closed && contours.back().points.size() == 1) {
    contours.back().points[0] = p;  // two moves in a row: the first one draws nothing
    return;
  }
  contours.push_back({{p}, false});
}

void VectorPath::LineTo(Vec2 p) {
  Contour& c = Current();
  if (c.points.back() != p) c.points.push_back(p);
}

void VectorPath::QuadTo(Vec2 control, Vec2 p) {
  const Vec2 p0 = CurrentPoint();
  const int n = CurveSegments(2.0f * glm::length(p0 - 2.0f * control + p));
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, u = 1.0f - t;
    LineTo(u * u * p0 + 2.0f * u * t * control + t * t * p);
  }
}

void VectorPath::CubicTo(Vec2 control1, Vec2 control2, Vec2 p) {
  const Vec2 p0 = CurrentPoint();
  // A cubic's second derivative runs linearly between six times these two differences, so the
  // larger bounds the whole curve.
  const float dd = std::max(glm::length(p0 - 2.0f * control1 + control2), glm::length(control1 - 2.0f * control2 + p));
  const int n = CurveSegments(6.0f * dd);
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, u = 1.0f - t;
    LineTo(u * u * u * p0 + 3.0f * u * u * t * control1 + 3.0f * u * t * t * control2 + t * t * t * p);
  }
}

int VectorPath::ArcSegments(float radius, float sweepDegrees) {
  if (radius <= 0.0f) return 1;
  // A chord of angle a strays r * a^2 / 8 from its arc.
  const float step = std::sqrt(8.0f * TOLERANCE / radius);
  // Radius 40 gives a step of 0.2 radians, so 90 degrees needs 1.571 / 0.2, rounded up to 8.
  const int n = static_cast<int>(std::ceil(std::abs(sweepDegrees) * DEG2RAD / step));
  return std::clamp(n, 1, 4 * MAX_SEGMENTS);
}

void VectorPath::ArcTo(Vec2 centre, float radius, float fromDegrees, float toDegrees) {
  const int n = ArcSegments(radius, toDegrees - fromDegrees);
  // With no open contour the arc begins its own, without a joining line.
  const bool fresh = contours.empty() || contours.back().closed;
  for (int i = 0; i <= n; ++i) {
    const float a = (fromDegrees + (toDegrees - fromDegrees) * i / n) * DEG2RAD;
    const Vec2 p = centre + radius * Vec2(std::cos(a), std::sin(a));
    if (i == 0 && fresh) MoveTo(p);
    else LineTo(p);
  }
}

void VectorPath::Close() {
  if (contours.empty() || contours.back().closed) return;
  contours.back().closed = true;
}

}  // namespace engine

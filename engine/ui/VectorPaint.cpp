/*
 * Colours a point in two steps: its place along a line or from a centre becomes a position t,
 * which is then looked up among stops the factories have sorted.
 */
#include "engine/ui/VectorPaint.h"

#include <algorithm>

namespace engine {

VectorPaint VectorPaint::Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  VectorPaint p;
  p.kind = EKind::Linear;
  p.from = from;
  p.to = to;
  p.stops = std::move(stops);
  // Stable, so two stops sharing a position keep the caller's order and form a hard edge between
  // their colours.
  std::stable_sort(p.stops.begin(), p.stops.end(),
                   [](const Stop& a, const Stop& b) { return a.position < b.position; });
  return p;
}

VectorPaint VectorPaint::Radial(Vec2 centre, float radius, std::vector<Stop> stops) {
  VectorPaint p = Linear(centre, centre, std::move(stops));
  p.kind = EKind::Radial;
  p.radius = radius;
  return p;
}

float VectorPaint::GradientPosition(Vec2 p) const {
  if (kind == EKind::Radial) return radius > 0.0f ? glm::length(p - from) / radius : 1.0f;
  const Vec2 d = to - from;
  const float len2 = glm::dot(d, d);
  // From (0, 0) to (10, 0), the point (5, 3) gives 50 / 100 = 0.5. A zero-length gradient gives 1
  // instead of dividing by zero.
  return len2 > 0.0f ? glm::dot(p - from, d) / len2 : 1.0f;
}

Color VectorPaint::ColorAt(float t) const {
  if (stops.empty()) return color;
  if (t <= stops.front().position) return stops.front().color;
  if (t >= stops.back().position) return stops.back().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].position) {
      const Stop& a = stops[i - 1];
      const Stop& b = stops[i];
      const float span = b.position - a.position;
      return span > 0.0f ? glm::mix(a.color, b.color, (t - a.position) / span) : b.color;
    }
  }
  return stops.back().color;
}

}  // namespace engine

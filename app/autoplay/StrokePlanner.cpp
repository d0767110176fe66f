#include "app/autoplay/StrokePlanner.h"

#include <algorithm>

namespace app {

namespace {
bool Inside(engine::Vec2 size, engine::Vec2 p) {
  const float m = StrokePlanner::EDGE_MARGIN;
  return p.x >= m && p.y >= m && p.x <= size.x - m && p.y <= size.y - m;
}
}  // namespace

std::optional<Stroke> StrokePlanner::Plan(const ScreenReader& screen, engine::Vec3 from, engine::Vec3 to) {
  const std::optional<engine::Vec2> a = screen.ToScreen(from);
  if (!a) return std::nullopt;
  // An end behind the camera: aim halfway, the next stroke goes on from there.
  std::optional<engine::Vec2> b = screen.ToScreen(to);
  for (int i = 0; !b && i < 8; ++i) {
    to = engine::Lerp(from, to, 0.5f);
    b = screen.ToScreen(to);
  }
  return Fit(screen.ScreenSize(), *a, b.value_or(*a));
}

std::optional<Stroke> StrokePlanner::Fit(engine::Vec2 size, engine::Vec2 from, engine::Vec2 to) {
  if (!Inside(size, from)) return std::nullopt;
  if (Inside(size, to)) return Stroke{from, to};
  // The last point of the segment still inside the margins.
  const engine::Vec2 d = to - from;
  float t = 1.0f;
  const float m = EDGE_MARGIN;
  for (int axis = 0; axis < 2; ++axis) {
    const float low = m, high = size[axis] - m;
    if (d[axis] > 0.0f && to[axis] > high) t = std::min(t, (high - from[axis]) / d[axis]);
    if (d[axis] < 0.0f && to[axis] < low) t = std::min(t, (low - from[axis]) / d[axis]);
  }
  return Stroke{from, from + d * std::max(t, 0.0f)};
}

}  // namespace app

#pragma once
#include "engine/math/Math.h"

namespace engine {

// An axis-aligned rectangle: `x, y` is the bottom-left corner (y up).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 Min() const { return Vec2(x, y); }
  Vec2 Max() const { return Vec2(x + width, y + height); }
  Vec2 Size() const { return Vec2(width, height); }
  Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  // A point at normalised coordinates (0..1 across each side).
  Vec2 PointAt(Vec2 normalized) const { return Min() + Size() * normalized; }
  // Edges included, so a tap on a shared edge hits the element drawn last; an empty rect holds nothing.
  bool Contains(Vec2 p) const {
    return width > 0.0f && height > 0.0f && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

}  // namespace engine

#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class EBlend { Over, Erase };

// How a shape's pixels are coloured: a solid colour, or a linear (from → to) or radial (centre
// `from`, radius `radius`) gradient through colour stops. Positions are canvas pixels.
struct VectorPaint {
  enum class EKind { Solid, Linear, Radial };
  struct Stop {
    float position = 0.0f;
    Color color{1.0f};
  };

  EKind kind = EKind::Solid;
  Color color{1.0f};
  std::vector<Stop> stops;  // sorted by position
  Vec2 from{0.0f};
  Vec2 to{1.0f, 0.0f};
  float radius = 1.0f;
  EBlend blend = EBlend::Over;

  VectorPaint() = default;
  VectorPaint(Color c) : color(c) {}  // implicit on purpose: a plain colour is the usual paint
  static VectorPaint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
  static VectorPaint Radial(Vec2 centre, float radius, std::vector<Stop> stops);

  // 0 at the gradient's start, 1 at its end, unclamped.
  float GradientPosition(Vec2 p) const;
  Color ColorAt(float t) const;
  Color At(Vec2 p) const { return kind == EKind::Solid ? color : ColorAt(GradientPosition(p)); }
};

}  // namespace engine

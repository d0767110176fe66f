#pragma once
#include "engine/math/Math.h"

namespace Helpers {

// Intersections of lines and segments.
class LineIntersection {
 public:
  // Two infinite 3D lines, each a point and a direction. True, with the meeting point, when they
  // lie in one plane and are not parallel; otherwise false and the zero vector.
  static bool LineLineIntersection(engine::Vec3& intersection, engine::Vec3 linePoint1, engine::Vec3 lineVec1,
                                   engine::Vec3 linePoint2, engine::Vec3 lineVec2);
  // Whether segment p1-p2 crosses segment p3-p4. Touching at an end point, parallel and collinear
  // segments do not count.
  static bool Intersects(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, engine::Vec2 p4);
};

}  // namespace Helpers

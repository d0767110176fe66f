/*
 * Solves line crossings with cross products: the 3D test finds how far along the first line the
 * meeting point lies, the 2D test a fraction along each segment. Both reject parallel input before
 * dividing.
 */
#include "game/utils/LineIntersection.h"

#include <cmath>

namespace Helpers {

namespace {
constexpr float EPSILON = 0.0001f;
}

bool LineIntersection::LineLineIntersection(engine::Vec3& intersection, engine::Vec3 linePoint1, engine::Vec3 lineVec1,
                                            engine::Vec3 linePoint2, engine::Vec3 lineVec2) {
  const engine::Vec3 w = linePoint2 - linePoint1;
  const engine::Vec3 c12 = glm::cross(lineVec1, lineVec2);
  const engine::Vec3 c32 = glm::cross(w, lineVec2);
  const float planarFactor = glm::dot(w, c12);
  const float squaredLength = glm::dot(c12, c12);
  // The first test asks whether w is perpendicular to the common normal, so that the lines are
  // coplanar; the second keeps parallel or zero-length directions out of the division.
  if (std::fabs(planarFactor) < EPSILON && squaredLength > EPSILON) {
    const float s = glm::dot(c32, c12) / squaredLength;
    intersection = linePoint1 + lineVec1 * s;
    return true;
  }
  intersection = engine::Vec3(0.0f);
  return false;
}

bool LineIntersection::Intersects(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, engine::Vec2 p4) {
  const float a = (p2.y - p1.y) * (p4.x - p3.x) - (p2.x - p1.x) * (p4.y - p3.y);
  // Parallel or collinear: no single crossing point.
  if (a == 0.0f) return false;
  // For (0,0)-(2,2) against (0,2)-(2,0), a is 8 and both u and v are 0.5.
  const float u = ((p1.x - p3.x) * (p4.y - p3.y) + (p3.y - p1.y) * (p4.x - p3.x)) / a;
  const float v = ((p2.y - p1.y) * (p3.x - p1.x) + (p2.x - p1.x) * (p1.y - p3.y)) / -a;
  return u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f;
}

}  // namespace Helpers

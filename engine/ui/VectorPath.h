#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Outlines made of lines, Bézier curves and arcs; curves are flattened to points as they are added,
// finely enough (a fifth of a pixel) that the flat pieces never show.
class VectorPath {
 public:
  struct Contour {
    std::vector<Vec2> points;
    bool closed = false;
  };

  void MoveTo(Vec2 p);
  void LineTo(Vec2 p);
  void QuadTo(Vec2 control, Vec2 p);
  void CubicTo(Vec2 control1, Vec2 control2, Vec2 p);
  // Counter-clockwise for toDegrees > fromDegrees; joined to the current point by a line.
  void ArcTo(Vec2 centre, float radius, float fromDegrees, float toDegrees);
  void Close();

  bool Empty() const { return contours.empty(); }
  Vec2 CurrentPoint() const;
  const std::vector<Contour>& Contours() const { return contours; }

  static int ArcSegments(float radius, float sweepDegrees);

 private:
  std::vector<Contour> contours;
  Contour& Current();
};

}  // namespace engine

#pragma once
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/VectorPaint.h"
#include "engine/ui/VectorPath.h"

namespace engine {

enum class EFillRule { NonZero, EvenOdd };

// Anti-aliased vector drawing into a Texture. Coordinates are pixels with the origin at the
// bottom-left corner and y up (the Texture's row order); pixel (x, y) covers [x, x+1] × [y, y+1].
// Angles are degrees, counter-clockwise from +x. Pixels hold straight (not premultiplied) alpha,
// and every shape is composited "over" what is already there.
class VectorCanvas {
 public:
  struct Box {  // [x0, x1) × [y0, y1) in pixels
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
  };

  explicit VectorCanvas(Texture& target);
  Texture& Target() { return *target; }
  int Width() const { return target->width; }
  int Height() const { return target->height; }
  const Box& Bounds() const { return bounds; }  // every pixel drawn since the last Clear
  void Clear();

  void FillCircle(Vec2 centre, float radius, const VectorPaint& paint);
  void StrokeCircle(Vec2 centre, float radius, float width, const VectorPaint& paint);
  void FillEllipse(Vec2 centre, Vec2 radii, float rotation, const VectorPaint& paint);
  void StrokeEllipse(Vec2 centre, Vec2 radii, float rotation, float width, const VectorPaint& paint);
  void FillRoundRect(Vec2 centre, Vec2 size, float radius, float rotation, const VectorPaint& paint);
  void StrokeRoundRect(Vec2 centre, Vec2 size, float radius, float rotation, float width, const VectorPaint& paint);
  void FillPolygon(std::span<const Vec2> points, EFillRule rule, const VectorPaint& paint);
  void FillPath(const VectorPath& path, EFillRule rule, const VectorPaint& paint);
  // Strokes have round caps and round joins.
  void StrokePolyline(std::span<const Vec2> points, bool closed, float width, const VectorPaint& paint);
  void StrokePath(const VectorPath& path, float width, const VectorPaint& paint);
  void StrokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width, const VectorPaint& paint);

  // Another canvas of the same size, composited over this one.
  void DrawLayer(const VectorCanvas& layer, float opacity = 1.0f);
  // A soft copy of everything drawn so far, tinted `color`, moved by `offset` and blurred over
  // `blur` pixels, placed beneath it.
  void AddShadow(Vec2 offset, float blur, Color color);
  // A band `width` pixels wide around everything at least half opaque, placed beneath it.
  void AddOutline(float width, Color color);

 private:
  Texture* target;
  std::vector<float> mask;  // coverage of the shape being drawn; zero outside it
  Box bounds;

  Box Clip(float x0, float y0, float x1, float y1) const;
  void Include(const Box& box);
  Box CoverContours(std::span<const std::span<const Vec2>> contours, EFillRule rule);
  void CoverStroke(std::span<const Vec2> points, bool closed, float halfWidth, Box& box);
  void Composite(const Box& box, const VectorPaint& paint);  // paints the mask, leaving it clear
  template <class Distance>
  void PaintDistance(const Box& box, const VectorPaint& paint, Distance&& distance);
};

}  // namespace engine

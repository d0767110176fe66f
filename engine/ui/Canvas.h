#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class World;

enum class ECanvasRenderMode { ScreenSpace, WorldSpace };

// A screen-space root of user interface. Its children lay out in canvas units at the reference
// resolution; the canvas scales them to the window. The scale blends matching the width (0) and
// matching the height (1) in log space, so at 0.5 a window twice as wide and half as tall as the
// reference keeps scale 1. Canvases draw in sorting order (lower first, ties in hierarchy order) and
// are hit-tested top-most first. A canvas below another canvas lays out and sorts on its own.
// A world-space canvas instead lies in its object's local x-y plane, one canvas unit per local unit
// (scale the object to size it), `referenceResolution` wide and high about its pivot at the
// object's origin; the cameras that show its layer draw it in the scene, and it takes no presses.
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  Vec2 minimumSize{0.0f};  // canvas units; 0 leaves that side free

  // The smallest canvas the screens of a portrait phone layout are made for: the reference width,
  // and enough height for a top bar, a middle and a bottom row of buttons.
  static Vec2 PortraitLayoutMinimum() { return Vec2(1080.0f, 1500.0f); }
  int sortingOrder = 0;
  ECanvasRenderMode renderMode = ECanvasRenderMode::ScreenSpace;

  bool IsWorldSpace() const { return renderMode == ECanvasRenderMode::WorldSpace; }
  // World-space canvases: from the canvas plane (the root pose's space) to world space.
  Mat4 PlaneToWorld() const;

  float ScaleFactor() const;
  Vec2 ScreenSize() const;  // pixels
  Vec2 Size() const;        // canvas units: the screen divided by the scale factor
  RectTransform::Pose RootPose() const;

  static float ComputeScaleFactor(Vec2 screenSize, Vec2 referenceSize, float match);
  static float ComputeScaleFactor(Vec2 screenSize, Vec2 referenceSize, float match, Vec2 minimumSize);
  // Enabled screen-space canvases in active objects, in the order they draw.
  static std::vector<Canvas*> InDrawOrder(const World& world);
  // Enabled world-space canvases in active objects, in the same order.
  static std::vector<Canvas*> WorldCanvases(const World& world);

  void Awake() override;
};

}  // namespace engine

#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class SceneObject;

enum class EAxis { Horizontal, Vertical };

// Layout of a user-interface element inside its parent's rectangle. Position and size come from the
// anchors, pivot, anchored position and size delta; scale and rotation (about z, degrees,
// counter-clockwise) come from the object's Transform. Units are canvas units (reference pixels);
// the canvas scales them to screen pixels.
class RectTransform : public Component {
 public:
  // Where an element sits on screen: its local rectangle (relative to its pivot) and the mapping
  // from that local space to screen pixels.
  struct Pose {
    glm::mat3 toScreen{1.0f};
    Rect rect;
    Vec2 ToScreen(Vec2 local) const { return Vec2(toScreen * Vec3(local, 1.0f)); }
    std::array<Vec2, 4> Corners() const;  // bottom-left, top-left, top-right, bottom-right
    bool Contains(Vec2 screenPoint) const;
    bool ToLocal(Vec2 screenPoint, Vec2& local) const;  // false when the element is squashed flat
  };

  RectTransform();
  ~RectTransform() override;

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  Rect GetRect() const;  // local rectangle, relative to the pivot
  Vec2 Size() const { return GetRect().Size(); }
  std::array<Vec2, 4> GetWorldCorners() const;  // screen pixels: bottom-left, top-left, top-right, bottom-right
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;
  void SetSizeWithCurrentAnchors(EAxis axis, float size);

  // Anchors, pivot, position and size in one call, for builders.
  void Place(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 pivotValue, Vec2 position, Vec2 size);
  // Fills the parent's rectangle, inset by `inset` on every side.
  void Stretch(float inset = 0.0f);

  Pose ComputePose() const;
  Pose ComputePose(const Pose& parent) const;  // a canvas on the object overrides the parent
  Pose LayOutIn(const Pose& parent) const;     // as a child of `parent`, whatever else is on the object
  // The pose the children of `object` lay out in: a canvas's screen pose, a rect transform's pose,
  // or, for an object with neither, its own parent's.
  static Pose ParentPoseOf(const SceneObject& object);
  static Pose PoseOf(const SceneObject& object);
  Canvas* GetCanvas() const;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class UiDrawList;
struct UiNode;

// Something a canvas draws. Its colour is multiplied by a tint (driven by button transitions, so
// that a designer's colour and a pressed look do not overwrite each other) and by the alpha of the
// canvas groups above it. Raycast targets take part in hit-testing and block what lies beneath.
class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;

  Color color{1.0f};
  bool raycastTarget = true;

  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  Color DrawColor(float groupAlpha) const;

  RectTransform* GetRectTransform() const;
  Canvas* GetCanvas() const;

  virtual bool Raycast(const UiNode& node, Vec2 screenPoint) const;
  virtual void Populate(UiDrawList& list, const UiNode& node) const = 0;

 private:
  Color tint_{1.0f};
};

}  // namespace engine

/*
 * Registers graphics with the UiRegistry and gives them their default colour and hit test.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

Graphic::Graphic() { UiRegistry::Of(gameObject).Add(*this); }
Graphic::~Graphic() { UiRegistry::Remove(*this); }

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color * tint_;
  // Groups fade only the alpha: 0.8 with a tint alpha of 0.5 and a group alpha of 0.5 draws at
  // 0.2.
  c.a *= groupAlpha;
  return c;
}

RectTransform* Graphic::GetRectTransform() const { return gameObject.GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return gameObject.GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(const UiNode& node, Vec2 screenPoint) const { return node.pose.Contains(screenPoint); }

}  // namespace engine

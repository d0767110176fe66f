#pragma once
#include <memory>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace content {

// A sprite (nine-sliced when it has a border) or plain colour drawn displaced from its rect, grown
// on every side and cut to its top part, never hit by taps: the darker lip under a chunky button,
// the soft shadow under a card, the gloss across a button's top. Added before an object's Image it
// draws beneath it, after it on top; GetComponent<Image>() still finds the object's own image.
class OffsetImage : public engine::Graphic {
 public:
  OffsetImage() { raycastTarget = false; }

  std::shared_ptr<engine::Sprite> sprite;
  engine::Vec2 offset{0.0f};  // canvas units
  engine::Vec2 grow{0.0f};    // canvas units added on each side
  float topFraction = 1.0f;   // how much of the moved rect's height to keep, from its top

  bool Raycast(const engine::UiNode& node, engine::Vec2 screenPoint) const override;
  void Populate(engine::UiDrawList& list, const engine::UiNode& node) const override;
};

}  // namespace content

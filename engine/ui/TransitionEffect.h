#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/TransitionMode.h"

namespace engine {

// A full-screen wipe or fade in `color` (the graphic's colour), drawn at its place in its canvas
// whatever its rect. While `factor` is above zero it covers the screen for hit-testing too, so a
// tap cannot reach a button half hidden by a transition (clear raycastTarget to allow it).
class TransitionEffect : public Graphic {
 public:
  TransitionEffect() { color = Color(0.0f, 0.0f, 0.0f, 1.0f); }

  float factor = 0.0f;  // 0 clear .. 1 covered
  ETransitionMode mode = ETransitionMode::Fade;

  bool Raycast(const UiNode& node, Vec2 screenPoint) const override;
  void Populate(UiDrawList& list, const UiNode& node) const override;
};

}  // namespace engine

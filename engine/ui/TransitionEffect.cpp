/*
 * Queues one transition with factor clamped to 0..1 and coloured for the node's alpha; at zero or
 * below it queues nothing.
 */
#include "engine/ui/TransitionEffect.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNode.h"

namespace engine {

bool TransitionEffect::Raycast(const UiNode& /*node*/, Vec2 /*screenPoint*/) const { return factor > 0.0f; }

void TransitionEffect::Populate(UiDrawList& list, const UiNode& node) const {
  const float f = Clamp01(factor);
  if (f <= 0.0f) return;
  list.AddTransition(UiTransition{mode, f, DrawColor(node.alpha)});
}

}  // namespace engine

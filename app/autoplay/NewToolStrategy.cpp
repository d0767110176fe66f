#include "app/autoplay/NewToolStrategy.h"

#include "engine/core/SceneObject.h"

namespace app {

bool NewToolStrategy::Act(BotContext& context) {
  const engine::SceneObject* popup = context.screen.FindShown(POPUP);
  if (!popup) return false;
  context.See("the new-tool popup");
  if (const auto point = context.screen.ReadyTapPoint(TAKE_BUTTON, popup)) {
    context.finger.Tap(*point);
    ++taken_;
  } else if (!context.screen.TapPoint(TAKE_BUTTON, popup)) {
    // No take button to reach: the popup is closed the other way rather than waited on.
    if (const auto next = context.screen.ReadyTapPoint(CONTINUE_BUTTON, popup)) context.finger.Tap(*next);
  }
  return true;
}

}  // namespace app

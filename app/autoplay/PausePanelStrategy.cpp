/*
 * Holds the turn while the pause panel is shown, and taps its resume button once that is ready.
 */
#include "app/autoplay/PausePanelStrategy.h"

#include "engine/core/SceneObject.h"

namespace app {

bool PausePanelStrategy::Act(BotContext& context) {
  const engine::SceneObject* panel = context.screen.FindShown("PausePanel");
  if (!panel) return false;
  context.See("the pause panel");
  if (const auto point = context.screen.ReadyTapPoint("resumeButton", panel)) context.finger.Tap(*point);
  return true;
}

}  // namespace app

/*
 * Looks for a shown ad and taps its close button once the label allows it. The answer is false
 * only when no ad is shown; while it waits it is still true, because the ad has the screen.
 */
#include "app/autoplay/AdOverlayStrategy.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace app {

bool AdOverlayStrategy::Act(BotContext& context) {
  const engine::SceneObject* overlay = context.screen.FindShown("AdOverlay");
  if (!overlay) return false;
  const engine::SceneObject* closeObject = context.screen.FindShown("CloseButton", overlay);
  const engine::Button* close = closeObject ? closeObject->GetComponent<engine::Button>() : nullptr;
  if (!close) {
    context.See("an ad counting down, no close button yet");
    return true;
  }
  const std::string label = ScreenReader::LabelOf(*close);
  if (label != "Close") {
    context.See("an ad with its button reading \"" + label + "\"");
    return true;
  }
  context.See("an ad that can be closed");
  // Without a ready tap point this call does nothing more, and a later frame tries again.
  if (const auto point = context.screen.ReadyTapPoint("CloseButton", overlay)) context.finger.Tap(*point);
  return true;
}

}  // namespace app

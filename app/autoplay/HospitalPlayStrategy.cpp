/*
 * Taps the hospital's play button once it is ready, and otherwise passes the turn on.
 */
#include "app/autoplay/HospitalPlayStrategy.h"

namespace app {

bool HospitalPlayStrategy::Act(BotContext& context) {
  const auto play = context.screen.ReadyTapPoint("_loadLevelButton");
  if (!play) return false;
  context.See("the hospital with its play button");
  context.finger.Tap(*play);
  return true;
}

}  // namespace app

#include "app/autoplay/UnplayableStageStrategy.h"

namespace app {

void UnplayableStageStrategy::Play(BotContext& context, Orvanta::Operation&) {
  context.See("a " + Orvanta::ToString(kind_) + " stage");
  context.Fail("the bot has no way to play a " + Orvanta::ToString(kind_) + " stage yet");
}

}  // namespace app

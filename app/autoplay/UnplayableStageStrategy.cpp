/*
 * Ends a bot run that cannot go on, at a stage kind it cannot play or at a level the game refused,
 * by recording what is on the screen and then failing with a reason.
 */
#include "app/autoplay/UnplayableStageStrategy.h"

#include <string>

#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"

namespace app {

void UnplayableStageStrategy::Play(BotContext& context, Orvanta::Operation&) {
  context.See("a " + Orvanta::ToString(kind_) + " stage");
  context.Fail("the bot has no way to play a " + Orvanta::ToString(kind_) + " stage yet");
}

void UnplayableStageStrategy::ReportRefusedLevel(BotContext& context, const Orvanta::LevelManager& manager) {
  const Orvanta::Level* level = manager.GetCurrentLevel();
  if (!level) return;
  const Orvanta::Fruit* fruit = manager.GetCurrentFruit();
  // Stages count from 0 here and from 1 in the message. Without a fruit the index is 0; one past
  // the end, such as 3 in a list of three, gives the kind "none".
  const int stage = fruit ? fruit->GetCurrentOperationNumber() : 0;
  const std::string kind = stage < static_cast<int>(level->stages.size())
                               ? Orvanta::ToString(level->stages[static_cast<size_t>(stage)])
                               : std::string("none");
  context.See("the in-game menu refusing the level (\"" + manager.GetRefusal() + "\")" +
              (context.screen.TapPoint("refusedBackButton") ? ", with its button back to the hospital"
                                                            : ", its button back to the hospital still coming in"));
  // Until the button is ready the call just renews what is seen, so it has to be repeated for the
  // run to fail.
  if (!context.screen.ReadyTapPoint("refusedBackButton")) return;
  // The manager has already moved its level on past the refused one: its index is the refused level's number.
  context.Fail("level " + std::to_string(manager.GetLevelId()) + " " + level->fruitName +
               " is not playable: the game refused it at stage " + std::to_string(stage + 1) + " (" + kind + ")");
}

}  // namespace app

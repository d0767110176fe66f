#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "game/vocabulary/EOperationType.h"

namespace Orvanta {
class LevelManager;
}

namespace app {

// Stands in for a stage kind the bot cannot play yet: the run stops at once, naming the kind.
class UnplayableStageStrategy : public IStageStrategy {
 public:
  explicit UnplayableStageStrategy(Orvanta::EOperationType kind) : kind_(kind) {}
  void Play(BotContext& context, Orvanta::Operation& operation) override;

  // A level the game refused as not playable: once the way back to the hospital shows, the run
  // stops, naming the level, the stage kind it stopped at and the game's reason.
  static void ReportRefusedLevel(BotContext& context, const Orvanta::LevelManager& manager);

 private:
  Orvanta::EOperationType kind_;
};

}  // namespace app

#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "game/vocabulary/EOperationType.h"

namespace app {

// Stands in for a stage kind the bot cannot play yet: the run stops at once, naming the kind.
class UnplayableStageStrategy : public IStageStrategy {
 public:
  explicit UnplayableStageStrategy(Orvanta::EOperationType kind) : kind_(kind) {}
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  Orvanta::EOperationType kind_;
};

}  // namespace app

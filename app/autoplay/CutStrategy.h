#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/ScissorsPilot.h"

namespace app {

// The scissors: each point snipped in turn by the scissors pilot.
class CutStrategy : public IStageStrategy {
 public:
  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  ScissorsPilot pilot;
};

}  // namespace app

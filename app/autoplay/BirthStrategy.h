#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/ScissorsPilot.h"
#include "app/autoplay/TweezersPilot.h"

namespace app {

// The birth stage: first steer the tweezers until their tip is straight over the baby, which they
// then grab and draw out; then the scissors pilot snips the cord, as the scissors stage is played.
class BirthStrategy : public IStageStrategy {
 public:
  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  TweezersPilot pilot;
  ScissorsPilot snipper;
};

}  // namespace app

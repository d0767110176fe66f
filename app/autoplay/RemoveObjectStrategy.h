#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/TweezersPilot.h"

namespace app {

// The removal stage: steer the tweezers over each object still stuck in the patient until they
// grab it, then over the tray until they drop it; with a placement phase, over each free spot.
class RemoveObjectStrategy : public IStageStrategy {
 public:
  void Begin() override { pilot.Reset(); }
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  TweezersPilot pilot;
};

}  // namespace app

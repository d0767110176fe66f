#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/TweezersPilot.h"

namespace app {

// The placement stage: once the tweezers have fetched an object from the tray, steer them over
// the first free spot until they set it down; again for every object.
class PlaceObjectStrategy : public IStageStrategy {
 public:
  void Begin() override { pilot.Reset(); }
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  TweezersPilot pilot;
};

}  // namespace app

#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The vacuum. Once it has flown in and the view has settled: press where the nozzle lands on the
// worm nearest the nozzle (the nozzle goes a little above the finger on the screen) and hold
// through its descent; then, each time the view under the finger has settled, move on to the worm
// left nearest the finger and rest there while it is sucked in. Lift when none is left.
class VacuumStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float DESCENT_MARGIN = 0.2f;
  static constexpr float REST_ON_WORM = 0.35f;  // seconds the nozzle stays on a worm

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch cameraStill;
  int sweeps = 0;
  int moves = 0;
};

}  // namespace app

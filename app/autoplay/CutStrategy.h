#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The scissors. For each point: wait until the scissors have flown in, opened and stand still and
// the camera has settled; press on the scissors and hold through the view's dip; then slide the
// finger to where the point shows on the scissors' own horizontal plane, re-aiming from what the
// screen shows each time the finger has arrived. The scissors follow the finger and snap onto the
// point; the finger lifts as soon as they do. A point not caught after a few slides is pressed
// for anew.
class CutStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float DIP_WAIT = 0.6f;  // the view dips for 0.5 s under a finger that goes down
  static constexpr int SLIDES_PER_PRESS = 4;

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch scissorsStill;
  StillnessWatch cameraStill;
  int slides = 0;
  int presses = 0;
};

}  // namespace app

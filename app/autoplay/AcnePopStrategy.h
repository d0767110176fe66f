#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The pimple. Wait until the hand has glided in and the camera has settled, press on the hand,
// then slide the finger so that the hand, which follows the finger's travel scaled by its speed
// curve, goes straight onto the pimple; re-plan each time the finger has arrived, since the hand
// slows as it closes in. A finger near the screen's edge lifts and presses again in the middle.
class AcnePopStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float EDGE_MARGIN = 0.12f;  // of the screen, kept free for the finger
  static constexpr float MAX_STEP = 0.25f;     // world units of hand travel planned at once

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch handStill;
  StillnessWatch cameraStill;
  int presses = 0;
};

}  // namespace app

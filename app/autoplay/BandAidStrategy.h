#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// Band-aid. Once the band-aid has landed and the view has settled, press a little before the
// plaster's start end, wait for the view's dip to settle, and stroke over it to a little past its
// other end, in the direction the stitch controller accepts; lift and stroke again until it sticks.
class BandAidStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float OVERREACH = 0.15f;  // of the plaster's length, before and past its ends

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch cameraStill;
  int strokes = 0;
};

}  // namespace app

#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The ultrasound probe. Wait until the camera has settled and the probe has come in, press where
// the probe chases the finger to (the probe sits its finger offset beyond the finger), then glide
// the probe over the nearest scan target still not full and hold it there while it fills, target
// after target, the finger down all along. The probe chases the finger on the horizontal plane
// through itself and its camera looks straight down, so each target is read on that plane.
class UltrasoundStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float HOLD_SECONDS = 0.25f;  // between looks at the probe's progress
  static constexpr float MAX_HOLD_SECONDS = 2.5f;

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch cameraStill;
  int moves = 0;
};

}  // namespace app

#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The cotton. Wait until the camera has settled and the cotton has come in, press where the
// cotton chases the finger to (the cotton sits its finger offset beyond the finger), then, over
// and over, pick the patch of dirt still showing nearest to the cotton and drag the finger so that
// the cotton rubs a small circle over it. The cotton chases the finger on the horizontal plane
// through itself, so each target is read on that plane.
class CleanStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float ARRIVAL_SECONDS = 0.6f;  // the cotton's move in
  static constexpr float RUB_RADIUS = 0.05f;      // world units
  static constexpr int RUB_POINTS = 8;

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch cameraStill;
  float firstSeen = -1.0f;
  int rubs = 0;
};

}  // namespace app

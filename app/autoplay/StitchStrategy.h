#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// Stitching. For each wound: wait until its thread has faded in and the camera has settled, press,
// wait until the view, which dips under a finger, has settled again, then stroke over the patient
// along the wound as it shows now, in the direction the stitch controller accepts on the wound's
// axis, from a little before one end to a little past the other, one step and a pause per stitch.
// Lift and stroke again until the wound closes; a wound that closes under the finger ends it.
class StitchStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float OVERREACH = 0.15f;    // of the wound's length, before and past its ends
  static constexpr float STITCH_PAUSE = 0.2f;  // after each stitch's step along the stroke

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch cameraStill;
  bool stroking = false;
  int strokeWound = -1;
  int strokes = 0;
};

}  // namespace app

#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The scalpel, played as a player reads the screen. For each cut: wait until the scalpel has
// glided in and the camera has settled, press on the guide where the blade will touch (its start,
// or where the cut has got to), hold through the blade's descent, then trace the guide as the
// screen shows it to its end, a little past it. Lift. A cut still not open after that is finished
// like a careful player would: a straight drag along the cut's axis in its opening direction (+X,
// or -Z) on the horizontal plane through the blade, as far as the cut still needs. When a cut opens
// under the finger it lifts at once: the next cut only opens after a new press.
class SliceStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;  // tool and camera still this long before a press
  static constexpr float DESCENT_MARGIN = 0.15f;  // held past the blade's descent before moving
  static constexpr float OVERSHOOT = 1.2f;        // travel beyond what the cut needs, to be sure
  static constexpr float EXTRA_TRAVEL = 0.02f;    // world units
  static constexpr float PAST_THE_END = 12.0f;    // pixels traced beyond the guide's end

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch scalpelStill;
  StillnessWatch cameraStill;
  bool stroking = false;
  int strokeCut = -1;
  int strokes = 0;
  int cutStrokes = 0;  // on the cut in progress
};

}  // namespace app

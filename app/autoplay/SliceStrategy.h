#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The scalpel. For each cut: wait until the scalpel has glided in and the camera has settled,
// press where the blade will touch (the cut's current point), hold through the blade's descent
// and until the view, which dips under a finger, has settled again, then drag from where the blade
// now shows along the cut's axis in its opening direction (+X, or -Z) on the horizontal plane
// through the blade, as far as the cut still needs. Lift; when the cut is not open yet, press again.
// When a cut opens under the finger it lifts at once: the next cut only opens after a new press.
class SliceStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;  // tool and camera still this long before a press
  static constexpr float DESCENT_MARGIN = 0.15f;  // held past the blade's descent before moving
  static constexpr float OVERSHOOT = 1.2f;        // travel beyond what the cut needs, to be sure
  static constexpr float EXTRA_TRAVEL = 0.02f;    // world units

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch scalpelStill;
  StillnessWatch cameraStill;
  bool stroking = false;
  int strokeCut = -1;
  int strokes = 0;
};

}  // namespace app

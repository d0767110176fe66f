#pragma once
#include <string>

#include "app/autoplay/BotContext.h"
#include "app/autoplay/StillnessWatch.h"

class ScissorsController;

namespace app {

// Snips with the scissors, as the scissors and birth stages are played: wait until the scissors
// have flown in, opened and stand still and the camera has settled; press on the scissors (or on
// their point, when an earlier drag left them off the screen: they chase the finger) and hold
// through the view's dip; then slide the finger to where the point shows on the scissors' own
// horizontal plane, re-aiming each time the finger has arrived. The scissors snap onto the point
// and the finger lifts as soon as they do; a point not caught after a few slides is pressed for
// anew.
class ScissorsPilot {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float DIP_WAIT = 0.6f;  // the view dips for 0.5 s under a finger that goes down
  static constexpr int SLIDES_PER_PRESS = 4;

  void Reset();
  // One frame of play toward the scissors' current point, named `what` in failures.
  void Snip(BotContext& context, const ::ScissorsController& scissors, const std::string& what);
  int Presses() const { return presses; }
  int Slides() const { return slides; }

 private:
  StillnessWatch scissorsStill;
  StillnessWatch cameraStill;
  int slides = 0;
  int presses = 0;
};

}  // namespace app

#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"
#include "app/autoplay/TweezersPilot.h"

class ScissorsController;

namespace app {

// The birth stage: first steer the tweezers until their tip is straight over the baby, which they
// then grab and draw out; once the scissors have come in, open and still, press on them and slide
// them onto the cord, re-aiming each time the finger has arrived, as the scissors stage is played.
class BirthStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float DIP_WAIT = 0.6f;  // the view dips under a finger that goes down
  static constexpr int SLIDES_PER_PRESS = 4;

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  void Snip(BotContext& context, const ::ScissorsController& scissors);

  TweezersPilot pilot;
  StillnessWatch scissorsStill;
  StillnessWatch cameraStill;
  int slides = 0;
};

}  // namespace app

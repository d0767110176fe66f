#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"

namespace app {

// The big worm. Once the tweezers wait at their ready spot: press where they will reach the worm
// (the tweezers run ahead of the finger by their offset on the horizontal plane through them) and
// hold while they close on it; then pull the finger forward (up the screen, toward +z) in small
// steps until the worm is out, in new strokes when the finger reaches the screen's edge; then carry it to the waste
// tray, once the tray has come and the view has settled, and hold there until it is dropped.
class BigWormStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.2f;
  static constexpr float PULL_STEP = 0.08f;    // world units forward per move
  static constexpr float EDGE_PIXELS = 24.0f;  // a pull stroke ends this far inside the screen

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch trayStill;
  StillnessWatch cameraStill;
};

}  // namespace app

#pragma once
#include <vector>
#include "app/autoplay/IStageStrategy.h"

#include "app/autoplay/StillnessWatch.h"

namespace engine {
class SceneObject;
}

namespace app {

// Shaving. Once the shaver hovers in its place and the view has settled, press where the shaver
// shows and keep the finger down: the shaver copies the finger's motion, so the finger steers it
// from tuft to tuft, always towards the nearest one still standing, in short moves measured again
// from what the screen shows after each. A tuft the shaver cannot take after a few tries is left
// for the stage's last 15 %. A finger that strays off the screen lifts and presses again over the
// shaver.
class ShaveStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr int TRIES_PER_TUFT = 6;
  static constexpr float MAX_STEP = 0.12f;  // world units the shaver is steered in one move

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch cameraStill;
  const engine::SceneObject* target = nullptr;
  int tries = 0;
  std::vector<const engine::SceneObject*> skipped;
};

}  // namespace app

#pragma once
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/StillnessWatch.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace app {

// The syringe. Once it has flown in and the view has settled: press where the syringe, which runs
// a little ahead of the finger, comes over the nearest point still to inject, and keep steering the
// finger after it as the syringe settles onto the skin; once the syringe swings onto a point, hold
// until the plunger is in, lift, and wait for the syringe to lift off before the next point. A
// finger that came off while the syringe is on a point presses again to carry the plunger on.
class InjectionStrategy : public IStageStrategy {
 public:
  static constexpr float SETTLE_SECONDS = 0.15f;
  static constexpr float STEER_GIVE_UP = 4.0f;  // seconds of steering before a lift and a new try
  static constexpr float AIM_PIXELS = 2.0f;

  void Begin() override;
  void Play(BotContext& context, Orvanta::Operation& operation) override;

 private:
  StillnessWatch cameraStill;
  engine::Ref<engine::Transform> target;
  float steerSince = 0.0f;
  int presses = 0;
};

}  // namespace app

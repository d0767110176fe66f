/*
 * Plays the birth stage in two phases chosen afresh each frame by whether the baby is held: before
 * that the tweezers pilot steers, afterwards the scissors pilot snips. Only one pilot runs per
 * call, and both are reset together when the stage begins.
 */
#include "app/autoplay/BirthStrategy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/operations/grasping/Birth.h"
#include "game/operations/grasping/TweezersController.h"

namespace app {

using Orvanta::OperationTools::TweezersController;

void BirthStrategy::Begin() {
  pilot.Reset();
  snipper.Reset();
}

void BirthStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  const auto* stage = dynamic_cast<Orvanta::Birth*>(&operation);
  if (!stage) {
    context.Fail("the Birth stage is played by something that is not a Birth");
    return;
  }
  const TweezersController* tweezers = stage->Tweezers();
  const ::ScissorsController* scissors = stage->Scissors();
  const engine::Transform* baby = stage->babyTransform.Get();
  if (!tweezers || !scissors || !baby) {
    context.See("the tweezers, the scissors or the baby are missing");
    return;
  }
  // This check comes first and returns, so the tweezers pilot gets no more calls while the baby is
  // held.
  if (stage->IsBabyHeld()) {
    context.See(scissors->IsReadyToCut() ? "scissors open over the cord" : "scissors busy");
    snipper.Snip(context, *scissors, "the cord");
    return;
  }
  const bool steering = tweezers->GetUseType() == TweezersController::EUseType::Baby;
  context.See(steering ? "tweezers over the baby" : "tweezers busy");
  // The aim stays empty unless the tweezers are in their Baby mode; the pilot is then told they
  // are busy.
  std::optional<engine::Vec2> aim;
  if (steering) aim = TweezersPilot::FingerForTipOver(context, *tweezers, baby->Position());
  pilot.Steer(context, aim, !steering, "the baby");
}

}  // namespace app

#include "app/autoplay/BirthStrategy.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/operations/grasping/Birth.h"
#include "game/operations/grasping/TweezersController.h"

namespace app {

using Orvanta::OperationTools::TweezersController;

void BirthStrategy::Begin() {
  pilot.Reset();
  scissorsStill.Reset();
  cameraStill.Reset();
  slides = 0;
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
  if (stage->IsBabyHeld()) {
    Snip(context, *scissors);
    return;
  }
  const bool steering = tweezers->GetUseType() == TweezersController::EUseType::Baby;
  context.See(steering ? "tweezers over the baby" : "tweezers busy");
  std::optional<engine::Vec2> aim;
  if (steering) aim = TweezersPilot::FingerForTipOver(context, *tweezers, baby->Position());
  pilot.Steer(context, aim, !steering, "the baby");
}

void BirthStrategy::Snip(BotContext& context, const ::ScissorsController& scissors) {
  const engine::Camera* camera = context.screen.MainCamera();
  if (!camera) return;
  const engine::Vec3 at = scissors.transform.Position();
  const float toolStill = scissorsStill.Update(at, context.now);
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);
  context.See(scissors.IsReadyToCut() ? "scissors open over the cord" : "scissors busy");
  if (!scissors.IsReadyToCut()) {
    if (context.finger.IsDown()) context.finger.Abort();
    slides = 0;
    return;
  }
  if (!context.finger.IsIdle()) return;
  if (!context.finger.IsDown()) {
    if (toolStill < SETTLE_SECONDS || viewStill < SETTLE_SECONDS) return;
    const std::optional<engine::Vec2> grip = context.screen.ToScreen(at);
    if (!grip || !context.screen.IsOnScreen(*grip)) {
      context.Fail("the scissors are not on the screen");
      return;
    }
    context.finger.Press(*grip);
    context.finger.Wait(DIP_WAIT);
    slides = 0;
    return;
  }
  if (slides >= SLIDES_PER_PRESS) {
    context.finger.Release();
    context.finger.Wait(0.2f);
    return;
  }
  const engine::Vec3 target = scissors.CutTargetPosition();
  const std::optional<engine::Vec2> aim = context.screen.ToScreen(engine::Vec3(target.x, at.y, target.z));
  if (!aim || !context.screen.IsOnScreen(*aim)) {
    context.Fail("the cord is not on the screen");
    return;
  }
  context.finger.MoveTo(*aim);
  context.finger.Wait(0.25f);
  ++slides;
}

}  // namespace app

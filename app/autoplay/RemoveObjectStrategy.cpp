/*
 * Hands the removal stage's tweezers and its list of removable objects to the pilot. An operation
 * of another type is reported as a failure, while missing tweezers are only noted.
 */
#include "app/autoplay/RemoveObjectStrategy.h"

#include "game/operations/grasping/RemoveObject.h"

namespace app {

void RemoveObjectStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  const auto* stage = dynamic_cast<Orvanta::RemoveObject*>(&operation);
  if (!stage) {
    context.Fail("the RemoveObject stage is played by something that is not a RemoveObject");
    return;
  }
  const Orvanta::OperationTools::TweezersController* tweezers = stage->Tweezers();
  if (!tweezers) {
    context.See("no tweezers on the tray");
    return;
  }
  pilot.Play(context, *tweezers, *stage->removableObjects);
}

}  // namespace app

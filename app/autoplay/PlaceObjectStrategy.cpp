/*
 * Hands the placement stage's tweezers to the pilot, with an empty list where the removal stage
 * passes its objects. Missing tweezers are only noted, so a later frame can try again.
 */
#include "app/autoplay/PlaceObjectStrategy.h"

#include "game/operations/grasping/PlaceObject.h"

namespace app {

void PlaceObjectStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  const auto* stage = dynamic_cast<Orvanta::PlaceObject*>(&operation);
  if (!stage) {
    context.Fail("the PlaceObject stage is played by something that is not a PlaceObject");
    return;
  }
  const Orvanta::OperationTools::TweezersController* tweezers = stage->Tweezers();
  if (!tweezers) {
    context.See("no tweezers on the tray");
    return;
  }
  pilot.Play(context, *tweezers, {});
}

}  // namespace app

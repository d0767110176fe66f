/*
 * Hands the whole cutting gesture to the scissors pilot and adds only the stage checks, the status
 * text and the name of the current point. The pilot is called each frame, even while the scissors
 * are busy, and keeps its own counts between calls.
 */
#include "app/autoplay/CutStrategy.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "game/operations/cutting/Cut.h"
#include "game/operations/cutting/ScissorsController.h"

namespace app {

using Orvanta::Cut;

void CutStrategy::Begin() { pilot.Reset(); }

void CutStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Cut* cut = dynamic_cast<Cut*>(&operation);
  if (!cut) {
    context.Fail("the Cut stage is played by something that is not a Cut");
    return;
  }
  const ScissorsController* scissors = cut->Scissors();
  if (!scissors) {
    context.See("no scissors on the tray");
    return;
  }
  char seen[200];
  // The cut index counts from zero, so index 0 of 5 points reads "point 1 of 5".
  std::snprintf(seen, sizeof seen, "point %d of %zu, scissors %s, %d presses, %d slides, finger %s",
                cut->CutIndex() + 1, cut->cutPoints.size(), scissors->IsReadyToCut() ? "open and steered" : "busy",
                pilot.Presses(), pilot.Slides(), context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  pilot.Snip(context, *scissors, "point " + std::to_string(cut->CutIndex() + 1));
}

}  // namespace app

/*
 * Adds to the fill until it reaches 1; the call that crosses 1 only adds, so the stage is first
 * asked on the next one.
 */
#include "game/operations/cutting/UltrasoundTimer.h"

#include "game/operations/cutting/Ultrasound.h"

namespace Orvanta {

void UltrasoundTimer::FillAmount(float increment) {
  if (fillAmount < 1.0f) {
    fillAmount += increment;
    return;
  }
  if (Ultrasound* stage = owner.Get()) stage->CheckScanTime();
}

void UltrasoundTimer::SetOwner(Ultrasound& stage) { owner = &stage; }

}  // namespace Orvanta

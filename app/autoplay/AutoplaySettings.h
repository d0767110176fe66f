#pragma once
#include "app/autoplay/EAutoplayMode.h"

namespace app {

struct AutoplaySettings {
  EAutoplayMode mode = EAutoplayMode::Plain;
  int levels = -1;                     // stop after this many finished levels; < 0 plays on
  unsigned long long seed = 1;         // of the bot's own random moves, apart from the game's generator
  float stageTimeLimit = 90.0f;        // game seconds a stage may take
  float idleTimeLimit = 90.0f;         // seconds without anything to do outside a stage
  float screenWidthsPerSecond = 1.0f;  // finger speed
};

}  // namespace app

#pragma once
#include <string>

#include "app/autoplay/AutoplaySettings.h"
#include "app/autoplay/Finger.h"
#include "app/autoplay/ScreenReader.h"
#include "engine/core/World.h"

namespace app {

// What a strategy works with each frame: the world to look at, the screen as a player sees it and
// the finger to move. A strategy notes what it sees, for the report when the run fails.
struct BotContext {
  engine::World& world;
  ScreenReader& screen;
  Finger& finger;
  const AutoplaySettings& settings;
  float now = 0.0f;  // the bot's clock: unscaled seconds, running while an ad pauses the game
  std::string seen;
  std::string failure;

  void See(std::string what) { seen = std::move(what); }
  // Ends the run: the stage cannot be played this way.
  void Fail(std::string why) {
    if (failure.empty()) failure = std::move(why);
  }
  bool HasFailed() const { return !failure.empty(); }
};

}  // namespace app

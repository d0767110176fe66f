#pragma once
#include <random>

#include "app/autoplay/BotContext.h"

namespace app {

// Random taps and short drags between the bot's real moves, never starting on a button, so that the
// game has to cope with a restless player and the level still finishes. Drawn from a generator of its
// own, so that the game's random draws stay as they are.
class MonkeyMoves {
 public:
  static constexpr double CHANCE = 0.4;    // after each move, of one more random one
  static constexpr float MAX_DRAG = 0.3f;  // of the screen width

  explicit MonkeyMoves(unsigned long long seed) : random_(seed) {}

  // Called when a move has just ended; may queue a random one.
  void AfterMove(BotContext& context);

 private:
  std::mt19937_64 random_;
};

}  // namespace app

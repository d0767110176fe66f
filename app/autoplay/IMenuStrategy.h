#pragma once
#include "app/autoplay/BotContext.h"

namespace app {

// Answers one screen around the levels (a menu, a popup, an ad). Asked each frame while the
// finger is free, in a fixed order; the first that takes the turn ends the asking.
class IMenuStrategy {
 public:
  virtual ~IMenuStrategy() = default;
  // True when its screen is up: it tapped something or is waiting on that screen.
  virtual bool Act(BotContext& context) = 0;
};

}  // namespace app

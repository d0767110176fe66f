#pragma once
#include "app/autoplay/BotContext.h"

namespace Orvanta {
class Operation;
}

namespace app {

// Plays one stage kind. Asked every frame while a stage of its kind is the current one, the finger
// busy or not: it reads the operation's authored data and the tool, moves the finger when it is
// free, and may cut a move short when the stage has moved on under it.
class IStageStrategy {
 public:
  virtual ~IStageStrategy() = default;
  virtual void Begin() {}  // a new stage of this kind
  virtual void Play(BotContext& context, Orvanta::Operation& operation) = 0;
};

}  // namespace app

#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The pause panel over a stage (the window was minimised under the bot): taps RESUME, so that the
// stage goes on; the bot never pauses by itself.
class PausePanelStrategy : public IMenuStrategy {
 public:
  bool Act(BotContext& context) override;
};

}  // namespace app

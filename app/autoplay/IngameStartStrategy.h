#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The in-game menu of a loaded level: the start button, or for a VIP customer the rewarded start,
// tried again a little later while no ad comes, until the idle limit runs out.
class IngameStartStrategy : public IMenuStrategy {
 public:
  static constexpr float VIP_RETRY_SECONDS = 3.0f;

  bool Act(BotContext& context) override;

 private:
  float firstVipTap = -1.0f;  // < 0: no VIP start tried on the customer now waiting
};

}  // namespace app

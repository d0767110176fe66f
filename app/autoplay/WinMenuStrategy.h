#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The win menu: no thanks; or, watching rewarded ads, the 3x button and then the claim button.
// When the rewarded button brings no ad twice in a row it takes no thanks after all.
class WinMenuStrategy : public IMenuStrategy {
 public:
  static constexpr int REWARDED_TRIES = 2;

  bool Act(BotContext& context) override;

 private:
  int rewardedTaps = 0;
  bool menuWasShown = false;
};

}  // namespace app

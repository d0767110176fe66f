#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The hospital's new-tool popup: continue, or in rewarded mode take the skin with the ad; then,
// after a reveal, back from the toolbox shelf.
class NewToolPopupStrategy : public IMenuStrategy {
 public:
  bool Act(BotContext& context) override;

 private:
  bool popupWasShown = false;
  bool rewardedTapped = false;
};

}  // namespace app

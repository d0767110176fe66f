#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The full-screen ad: closes an interstitial once its close button shows, and watches a rewarded
// ad until its button reads "Close" (skipping would forfeit the reward the bot asked for).
class AdOverlayStrategy : public IMenuStrategy {
 public:
  bool Act(BotContext& context) override;
};

}  // namespace app

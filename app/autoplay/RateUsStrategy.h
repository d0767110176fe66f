#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The rate-us popup after a level: answers no.
class RateUsStrategy : public IMenuStrategy {
 public:
  bool Act(BotContext& context) override;
};

}  // namespace app

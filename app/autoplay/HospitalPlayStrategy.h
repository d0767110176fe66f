#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The hospital between levels: the play button.
class HospitalPlayStrategy : public IMenuStrategy {
 public:
  bool Act(BotContext& context) override;
};

}  // namespace app

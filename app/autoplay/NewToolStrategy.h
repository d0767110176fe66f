#pragma once
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The new-tool popup in the hospital, in the bot's hospital mode: takes every tool it offers with
// its take button (which plays a rewarded ad; the ad strategy answers that).
class NewToolStrategy : public IMenuStrategy {
 public:
  static constexpr const char* POPUP = "NewItemUnlockPopup";
  static constexpr const char* TAKE_BUTTON = "_getItButton";
  static constexpr const char* CONTINUE_BUTTON = "_tapToContinueButton";

  bool Act(BotContext& context) override;
  int Taken() const { return taken_; }

 private:
  int taken_ = 0;
};

}  // namespace app

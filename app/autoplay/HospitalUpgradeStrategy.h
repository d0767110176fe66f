#pragma once
#include <array>

#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The hospital between levels, in the bot's hospital mode: taps every upgrade button whose hint
// shows that the coins cover it (never a free offer, which would play an ad), waits while the
// bought piece comes in, and leaves the turn to the play button once nothing more is affordable.
class HospitalUpgradeStrategy : public IMenuStrategy {
 public:
  static constexpr std::array<const char*, 3> BUTTONS = {"StationUpgradeButton", "DecorUpgradeButton",
                                                         "FurnitureUpgradeButton"};
  static constexpr const char* AFFORDABLE_HINT = "_upgradeTutorial";
  static constexpr float CONFIRM_SECONDS = 2.0f;  // a tap that brings no piece in by then bought nothing

  bool Act(BotContext& context) override;
  int Bought() const { return bought_; }

 private:
  bool WaitForPurchase(BotContext& context);

  int bought_ = 0;
  bool pending_ = false;
  float tappedAt_ = 0.0f;
};

}  // namespace app

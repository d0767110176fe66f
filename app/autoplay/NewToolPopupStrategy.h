#pragma once
#include "app/autoplay/EAutoplayMode.h"
#include "app/autoplay/IMenuStrategy.h"

namespace app {

// The hospital's new-tool popup, then, after a reveal, back from the toolbox shelf. What the bot
// does with the tool on offer follows its mode: the hospital mode takes every tool with the take
// button (which plays a rewarded ad; the ad strategy answers that), the rewarded mode presses it
// once a popup, and the others continue without it.
class NewToolPopupStrategy : public IMenuStrategy {
 public:
  static constexpr const char* POPUP = "NewItemUnlockPopup";
  static constexpr const char* TAKE_BUTTON = "_getItButton";
  static constexpr const char* CONTINUE_BUTTON = "_tapToContinueButton";
  static constexpr const char* SHELF_BACK_BUTTON = "_backButton";

  explicit NewToolPopupStrategy(EAutoplayMode mode) : mode_(mode) {}
  bool Act(BotContext& context) override;
  int Taken() const { return taken_; }  // tools taken in the hospital mode

 private:
  bool TakeEvery(BotContext& context, const engine::SceneObject& popup);
  bool TakeOnce(BotContext& context, const engine::SceneObject& popup);
  static void Continue(BotContext& context, const engine::SceneObject& popup);

  EAutoplayMode mode_;
  bool popupWasShown_ = false;
  bool takeTapped_ = false;
  int taken_ = 0;
};

}  // namespace app

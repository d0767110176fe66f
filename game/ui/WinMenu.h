#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/level/Level.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Button;
class Graphic;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace Orvanta {
class LevelManager;
}

namespace Orvanta::UI {

// The screen after the last stage of a level. It pays the level's coins: three times with a
// rewarded ad, or once with the no-thanks button (then an interstitial may show). On the third
// level a rate-us popup may come first. Leaving raises OnMetaGameLoaded, which opens the hospital.
//
// Add it on "WinMenu" of the built "win_menu" screen and bind it to the screen's root (the rate-us
// popup "rateUsPanel" sits beside the menu there).
class WinMenu : public engine::Component {
 public:
  static constexpr float END_MENU_DELAY = 1.0f;
  static constexpr float END_MENU_DELAY_AFTER_RATING = 0.2f;
  static constexpr float NO_THANKS_DELAY = 2.0f;
  static constexpr float GO_TO_META_DELAY = 0.1f;
  static constexpr float HEADER_SLIDE_SECONDS = 0.5f;
  static constexpr int REWARD_MULTIPLIER = 3;
  static constexpr int RATE_US_LEVEL = 2;  // the third level
  static constexpr const char* RATE_US_KEY = "RateUs";
  static constexpr const char* RATE_US_TEST = "rate_us";
  static constexpr const char* STORE_ADDRESS = "store";  // web address name in the game's configuration

  engine::Ref<engine::Button> adMoneyRewardButton;
  engine::Ref<engine::Button> claimRewardButton;
  engine::Ref<engine::Button> noThanksButton;
  // Header effects: their alpha is the effect's factor, 0 hidden and 1 fully shown. The header
  // image's rect is the one that slides in.
  engine::Ref<engine::Graphic> headerTransition;
  engine::Ref<engine::Graphic> headerTextTransition;
  engine::Ref<engine::Graphic> headerLevelTextTransition;
  engine::Ref<engine::Text> winMenuLevelNumber;
  engine::Ref<engine::Text> levelCompleteMoney;
  engine::Ref<engine::RectTransform> crossPromotionRect;
  engine::Ref<engine::SceneObject> rateUsPanel;
  engine::Ref<engine::Button> rateYesButton;
  engine::Ref<engine::Button> rateNoButton;
  engine::Ref<engine::Button> rateStar4Button;
  engine::Ref<engine::Button> rateStar5Button;

  // Takes the elements by their names and connects the buttons; the menu and the popup stay
  // hidden until a level completes.
  void Bind(engine::SceneObject& screenRoot);

  // Shows the rate-us popup; the menu follows once it is answered.
  void ShowRateUsPopup();

  const std::vector<LevelCompleteReward>& LevelCompleteRewards() const { return _levelCompleteRewards; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelStarted();
  void OnLevelLoaded(const Level& levelData, int levelNumber, bool isVIP);
  void OnMetaGameLoaded();
  void OnLevelComplete(int levelNumber, const std::vector<LevelCompleteReward>& completeRewards);
  void EndMenuDelay();
  engine::Routine ActivateNoThanksButton();
  void WhatAdForMoneyReward();
  void TryToReward(bool isRewarded);
  void ClaimReward();
  void NoThanksButton();
  void GoToMeta();
  void RateUsYesButton();
  void RateUsNoButton();

  void Subscribe();
  void ConnectButtons();
  void DisconnectButtons();
  void Hide();
  void StopNoThanksRoutine();
  void SlideInHeader();
  void LogEconomy(int userMoney);
  LevelManager* Manager();

  std::string levelIdForAnalytics;
  engine::RoutineHandle noThanksButtonActivate;
  engine::Ref<LevelManager> _levelManager;
  int interstitialLevel = 0;  // level completions seen this run
  std::vector<LevelCompleteReward> _levelCompleteRewards;
  bool _isRewardPaid = false;  // the coins of this level end are paid: no second payment
  bool _isSubscribed = false;
};

}  // namespace Orvanta::UI

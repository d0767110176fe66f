/*
 * Runs the end of a level from completion to the return to the hospital. OnLevelComplete resets
 * the state and either schedules EndMenuDelay or opens the rating popup, whose answers schedule it
 * instead. EndMenuDelay shows the menu and starts the timer for the no-thanks button. The coins
 * are then paid by TryToReward or NoThanksButton, with _isRewardPaid letting only the first of
 * them through. Both paths end in GoToMeta, whose event also reaches this menu and hides it.
 */
#include "game/ui/WinMenu.h"

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/publisher/Publisher.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdManager.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

namespace {

void PlayCue(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(type, false);
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->gameObject.SetActive(shown);
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetEffectFactor(const engine::Ref<engine::Graphic>& effect, float factor) {
  if (engine::Graphic* graphic = effect.Get()) graphic->color.a = factor;
}

}  // namespace

void WinMenu::Bind(engine::SceneObject& screenRoot) {
  // Handlers must come off the old buttons before the references are replaced; afterwards those
  // buttons could no longer be reached, and binding the same screen twice would connect each
  // handler twice.
  DisconnectButtons();
  adMoneyRewardButton = ScreenPath::Find<engine::Button>(screenRoot, "WinMenu/adMoneyRewardButton");
  claimRewardButton = ScreenPath::Find<engine::Button>(screenRoot, "WinMenu/claimRewardButton");
  noThanksButton = ScreenPath::Find<engine::Button>(screenRoot, "WinMenu/noThanksButton");
  headerTransition = ScreenPath::Find<engine::Graphic>(screenRoot, "WinMenu/headerTransition");
  headerTextTransition = ScreenPath::Find<engine::Graphic>(screenRoot, "WinMenu/headerTransition/headerTextTransition");
  headerLevelTextTransition =
      ScreenPath::Find<engine::Graphic>(screenRoot, "WinMenu/headerTransition/winMenuLevelNumber");
  // This is the same object as headerLevelTextTransition, taken once as a Graphic for its alpha
  // and once as a Text for its words.
  winMenuLevelNumber = ScreenPath::Find<engine::Text>(screenRoot, "WinMenu/headerTransition/winMenuLevelNumber");
  levelCompleteMoney = ScreenPath::Find<engine::Text>(screenRoot, "WinMenu/rewardPanel/levelCompleteMoney");
  crossPromotionRect = ScreenPath::Find<engine::RectTransform>(screenRoot, "WinMenu/crossPromotionRect");
  rateUsPanel = ScreenPath::Find(screenRoot, "rateUsPanel");
  rateYesButton = ScreenPath::Find<engine::Button>(screenRoot, "rateUsPanel/Card/rateYesButton");
  rateNoButton = ScreenPath::Find<engine::Button>(screenRoot, "rateUsPanel/Card/rateNoButton");
  rateStar4Button = ScreenPath::Find<engine::Button>(screenRoot, "rateUsPanel/Card/Stars/rateStar4Button");
  rateStar5Button = ScreenPath::Find<engine::Button>(screenRoot, "rateUsPanel/Card/Stars/rateStar5Button");
  ConnectButtons();
  // The menu subscribes before it hides itself, so it hears level events from the moment it is
  // bound. Awake calls Subscribe too, and _isSubscribed turns the later call into a no-op.
  Subscribe();
  SetShown(rateUsPanel, false);
  gameObject.SetActive(false);
}

void WinMenu::Awake() {
  _levelManager = GetWorld().FindObjectOfType<LevelManager>(true);
  Subscribe();
}

void WinMenu::Subscribe() {
  if (_isSubscribed) return;
  _isSubscribed = true;
  LevelManager::OnLevelLoadedEvent.Add(this, &WinMenu::OnLevelLoaded);
  LevelManager::OnMetaGameLoaded.Add(this, &WinMenu::OnMetaGameLoaded);
  LevelManager::OnLevelStartEvent.Add(this, &WinMenu::OnLevelStarted);
  LevelManager::OnLevelCompleteEvent.Add(this, &WinMenu::OnLevelComplete);
}

void WinMenu::OnDestroy() {
  DisconnectButtons();
  if (!_isSubscribed) return;
  _isSubscribed = false;
  LevelManager::OnLevelLoadedEvent.Remove(this, &WinMenu::OnLevelLoaded);
  LevelManager::OnMetaGameLoaded.Remove(this, &WinMenu::OnMetaGameLoaded);
  LevelManager::OnLevelStartEvent.Remove(this, &WinMenu::OnLevelStarted);
  LevelManager::OnLevelCompleteEvent.Remove(this, &WinMenu::OnLevelComplete);
}

void WinMenu::ConnectButtons() {
  if (engine::Button* b = adMoneyRewardButton.Get()) b->onClick.Add(this, &WinMenu::WhatAdForMoneyReward);
  if (engine::Button* b = claimRewardButton.Get()) b->onClick.Add(this, &WinMenu::ClaimReward);
  if (engine::Button* b = noThanksButton.Get()) b->onClick.Add(this, &WinMenu::NoThanksButton);
  if (engine::Button* b = rateNoButton.Get()) b->onClick.Add(this, &WinMenu::RateUsNoButton);
  // The yes button and the fourth and fifth stars share one handler, so each of them counts as
  // agreeing to rate.
  for (const engine::Ref<engine::Button>* rate : {&rateYesButton, &rateStar4Button, &rateStar5Button})
    if (engine::Button* b = rate->Get()) b->onClick.Add(this, &WinMenu::RateUsYesButton);
}

// Has to mirror ConnectButtons pair by pair: a handler added there and not removed here would
// outlive the menu or be doubled by the next Bind.
void WinMenu::DisconnectButtons() {
  if (engine::Button* b = adMoneyRewardButton.Get()) b->onClick.Remove(this, &WinMenu::WhatAdForMoneyReward);
  if (engine::Button* b = claimRewardButton.Get()) b->onClick.Remove(this, &WinMenu::ClaimReward);
  if (engine::Button* b = noThanksButton.Get()) b->onClick.Remove(this, &WinMenu::NoThanksButton);
  if (engine::Button* b = rateNoButton.Get()) b->onClick.Remove(this, &WinMenu::RateUsNoButton);
  for (const engine::Ref<engine::Button>* rate : {&rateYesButton, &rateStar4Button, &rateStar5Button})
    if (engine::Button* b = rate->Get()) b->onClick.Remove(this, &WinMenu::RateUsYesButton);
}

// Looks the manager up again when the reference from Awake is empty. The result can still be null,
// and callers then fall back to 0 for money and level.
LevelManager* WinMenu::Manager() {
  if (!_levelManager) _levelManager = LevelManager::instance.Get();
  return _levelManager.Get();
}

// The name given to CancelInvoke must match the one used by OnLevelComplete and by both rating
// answers, or a pending menu would still open.
void WinMenu::Hide() {
  // A menu that was about to appear stays away once the next level or the hospital is up.
  CancelInvoke("EndMenuDelay");
  gameObject.SetActive(false);
}

void WinMenu::OnLevelLoaded(const Level&, int, bool) { Hide(); }

void WinMenu::OnMetaGameLoaded() { Hide(); }

void WinMenu::OnLevelStarted() {
  // Taken at the start because the manager has moved on to the next number by the time the menu
  // sends its events.
  if (const LevelManager* manager = Manager()) levelIdForAnalytics = manager->GetLevelIdForAnalytics(0);
}

void WinMenu::OnLevelComplete(int levelNumber, const std::vector<LevelCompleteReward>& completeRewards) {
  // Copied before the menu becomes visible, since ToolUnlockProgress reads the list when it is
  // enabled.
  _levelCompleteRewards = completeRewards;
  ++interstitialLevel;
  // Opens payment for this level end; from here exactly one of the two paths may pay.
  _isRewardPaid = false;
  // A timer left from the previous level end could otherwise reveal the no-thanks button too
  // early.
  StopNoThanksRoutine();
  SetShown(noThanksButton, false);
  SetShown(claimRewardButton, false);
  SetShown(levelCompleteMoney, false);
  // Group 0 of the test never sees the popup. For the others, returning here leaves EndMenuDelay
  // unscheduled, so the menu appears only after the popup is answered.
  if (LevelManager::GetAbTestGroup(RATE_US_TEST) != 0 && levelNumber == RATE_US_LEVEL) {
    ShowRateUsPopup();
    return;
  }
  SetShown(rateUsPanel, false);
  Invoke("EndMenuDelay", END_MENU_DELAY, [this] { EndMenuDelay(); });
}

void WinMenu::ShowRateUsPopup() { SetShown(rateUsPanel, true); }

void WinMenu::RateUsYesButton() {
  SetShown(rateUsPanel, false);
  Invoke("EndMenuDelay", END_MENU_DELAY_AFTER_RATING, [this] { EndMenuDelay(); });
  // The answer is stored as 1, or as 0 by RateUsNoButton. Opening the web address comes last, when
  // the menu is already scheduled and the answer set.
  engine::SettingsStore::Instance().SetInt(RATE_US_KEY, 1);
  engine::Application& application = GetWorld().Service<engine::Application>();
  application.OpenWebAddress(application.WebAddress(STORE_ADDRESS));
}

void WinMenu::RateUsNoButton() {
  SetShown(rateUsPanel, false);
  Invoke("EndMenuDelay", END_MENU_DELAY_AFTER_RATING, [this] { EndMenuDelay(); });
  engine::SettingsStore::Instance().SetInt(RATE_US_KEY, 0);
}

void WinMenu::EndMenuDelay() {
  SetShown(adMoneyRewardButton, true);
  SetShown(levelCompleteMoney, true);
  if (const engine::RectTransform* rect = crossPromotionRect.Get()) {
    // Corners 0 and 2 lie opposite each other and serve as minimum and maximum: (100, 200) and
    // (400, 500) give a rect at (100, 200) that is 300 wide and 300 high.
    const auto corners = rect->GetWorldCorners();
    const engine::Vec2 min = corners[0];
    const engine::Vec2 max = corners[2];
    engine::Publisher::Ads().ShowCrossPromotion(engine::Rect{min.x, min.y, max.x - min.x, max.y - min.y});
  }
  gameObject.SetActive(true);
  SetEffectFactor(headerTransition, 1.0f);
  SetEffectFactor(headerTextTransition, 1.0f);
  SetEffectFactor(headerLevelTextTransition, 1.0f);
  SlideInHeader();
  const LevelManager* manager = Manager();
  // The manager has already counted the finished level: its number is the one-based one shown.
  if (engine::Text* t = winMenuLevelNumber.Get())
    t->text = "LEVEL " + std::to_string(manager ? manager->GetLevelId() : 0);
  // Stopping first ensures that a single timer is pending, even if this method runs twice for one
  // level end.
  StopNoThanksRoutine();
  if (engine::Text* t = levelCompleteMoney.Get())
    t->text = "+" + std::to_string(manager ? manager->GetLevelMoney(true) : 0);
  noThanksButtonActivate = StartRoutine(ActivateNoThanksButton());
}

// The slide runs from 2000 down to 0 on the header image's rect. Without the image or its rect
// only the motion is skipped; the rest of the menu still opens.
void WinMenu::SlideInHeader() {
  engine::Graphic* header = headerTransition.Get();
  engine::RectTransform* rect = header ? header->gameObject.GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  engine::KillTweensOf(*rect);
  engine::DoAnchorPos(*rect, engine::Vec2(0.0f), HEADER_SLIDE_SECONDS).From(engine::Vec2(0.0f, 2000.0f));
}

// Suspends for NO_THANKS_DELAY and then reveals the button. The handle in noThanksButtonActivate
// lets TryToReward cancel it, so the button cannot come back after the tripled reward is paid.
engine::Routine WinMenu::ActivateNoThanksButton() {
  co_await engine::WaitSeconds{NO_THANKS_DELAY};
  SetShown(noThanksButton, true);
}

void WinMenu::StopNoThanksRoutine() {
  StopRoutine(noThanksButtonActivate);
  noThanksButtonActivate = {};
}

void WinMenu::WhatAdForMoneyReward() {
  // Only a finished payment blocks the tap. The flag is not set here, so a player who gets no
  // reward from the ad can try again or take the no-thanks path.
  if (_isRewardPaid) return;
  PlayCue(AudioType::x3RewardedButton);
  // The ad may answer after the menu is gone. The callback therefore holds a Ref, not a bare
  // pointer, and does nothing once that is empty.
  const engine::Ref<WinMenu> self(this);
  AdManager::DisplayRewarded(
      AdManager::LEVEL_COMPLETE_REWARDED,
      [self](bool rewarded) {
        if (WinMenu* menu = self.Get()) menu->TryToReward(rewarded);
      },
      nullptr);
  // Sent when the ad is requested, not when the reward is granted.
  engine::Publisher::Analytics().CustomEvent("level_complete_rewarded", {{"level_id", levelIdForAnalytics}});
}

void WinMenu::TryToReward(bool isRewarded) {
  // Also drops a reward that arrives after no-thanks has already paid.
  if (!isRewarded || _isRewardPaid) return;
  _isRewardPaid = true;
  StopNoThanksRoutine();
  const LevelManager* manager = Manager();
  // Level money of 50 pays 150, and the label changes to "+150" to match.
  const int reward = (manager ? manager->GetLevelMoney(true) : 0) * REWARD_MULTIPLIER;
  if (engine::Text* t = levelCompleteMoney.Get()) t->text = "+" + std::to_string(reward);
  // On this path the economy event reports the balance before the reward; the no-thanks path
  // reports it after its coins.
  LogEconomy(MoneyController::GetCoins());
  MoneyController::PayLevelReward(reward);
  // Claim replaces both other buttons, so leaving is the one step that remains.
  SetShown(claimRewardButton, true);
  SetShown(noThanksButton, false);
  SetShown(adMoneyRewardButton, false);
}

// Pays nothing: TryToReward added the coins before this button appeared.
void WinMenu::ClaimReward() { GoToMeta(); }

void WinMenu::NoThanksButton() {
  // The button stays on screen until the menu leaves; a second tap must not pay again.
  if (_isRewardPaid) return;
  // Set before paying, so neither a second tap nor a late ad result can add coins again.
  _isRewardPaid = true;
  PlayCue(AudioType::SkipButton);
  const LevelManager* manager = Manager();
  MoneyController::PayLevelReward(manager ? manager->GetLevelMoney(true) : 0);
  LogEconomy(MoneyController::GetCoins());
  engine::Publisher::Analytics().CustomEvent("no_thanks_button_click", {{"level_id", levelIdForAnalytics}});
  const Fruit* fruit = manager ? manager->GetCurrentFruit() : nullptr;
  // Without a manager the level is passed as 0, and without a current fruit the operation number
  // is 0.
  AdManager::DisplayInterstitial(manager ? manager->GetLevelId() : 0, fruit ? fruit->GetCurrentOperationNumber() : 0,
                                 AdManager::LEVEL_COMPLETE_INTERSTITIAL);
  // The return is scheduled right after the ad request and does not wait for the ad to close.
  Invoke("GoToMeta", GO_TO_META_DELAY, [this] { GoToMeta(); });
}

void WinMenu::LogEconomy(int userMoney) {
  engine::Publisher::Analytics().CustomEvent(
      "game_economy", {{"level_id", levelIdForAnalytics}, {"user_money", std::to_string(userMoney)}});
}

void WinMenu::GoToMeta() {
  // The cross promotion was opened through the publisher and not as part of this menu, so hiding
  // the menu would not remove it; it is closed before the event moves the game on.
  engine::Publisher::Ads().HideCrossPromotion();
  LevelManager::OnMetaGameLoaded.Raise();
}

}  // namespace Orvanta::UI

/*
 * Switches the parts of the pre-level overlay on and off in answer to level events and button
 * clicks. Bind looks up the screen's elements, and both Bind and Awake subscribe to the static
 * LevelManager events behind one flag. A load event picks the VIP or the normal layout; a click
 * then calls into LevelManager to start or skip the level, or raises the hospital event, which
 * this menu also listens to. The delayed skip button and the fading ad notice outlive the call
 * that starts them, so handlers that change the state have to stop them.
 */
#include "game/ui/IngameMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/publisher/Publisher.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdManager.h"
#include "game/feedback/AudioManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/ScreenPath.h"

using Orvanta::AudioType;
using Orvanta::LevelManager;
using Orvanta::UI::ScreenPath;

namespace {

// Stays silent when there is no AudioManager, so callers need no check of their own.
void PlayCue(AudioType type) {
  if (Orvanta::AudioManager* audio = Orvanta::AudioManager::Instance.Get()) audio->PlayAudio(type, false);
}

// An empty reference is skipped, so the handlers also run on a screen that lacks some elements.
// For a SceneObject reference this overload is chosen over the template below.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// Switches the whole object that carries the component, not just the component.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->gameObject.SetActive(shown);
}

}  // namespace

// May be called again: the old buttons are disconnected while the references still point to them,
// before the lookups overwrite those references.
void IngameMenu::Bind(engine::SceneObject& screenRoot) {
  DisconnectButtons();
  vipMenu = ScreenPath::Find(screenRoot, "vipMenu");
  normalMenu = ScreenPath::Find(screenRoot, "normalMenu");
  levelIndicator = ScreenPath::Find(screenRoot, "levelIndicator");
  startButton = ScreenPath::Find<engine::Button>(screenRoot, "normalMenu/startButton");
  adVipButton = ScreenPath::Find<engine::Button>(screenRoot, "vipMenu/adVipButton");
  skipVipButton = ScreenPath::Find<engine::Button>(screenRoot, "vipMenu/skipVipButton");
  backToMetaGameButton = ScreenPath::Find<engine::Button>(screenRoot, "homeTab/backToMetaGameButton");
  levelNumberText = ScreenPath::Find<engine::Text>(screenRoot, "levelNumberText");
  vipBonusRewardValueText = ScreenPath::Find<engine::Text>(screenRoot, "vipMenu/bonusPanel/vipBonusRewardValueText");
  adNotAvailable = ScreenPath::Find<engine::Text>(screenRoot, "adNotAvailable");
  refusedPanel = ScreenPath::Find(screenRoot, "refusedPanel");
  refusedBackButton = ScreenPath::Find<engine::Button>(screenRoot, "refusedPanel/refusedBackButton");
  ConnectButtons();
  Subscribe();
  SetShown(adNotAvailable, false);
  SetShown(refusedPanel, false);
  gameObject.SetActive(false);
}

void IngameMenu::Awake() {
  _levelManager = GetWorld().FindObjectOfType<LevelManager>(true);
  Subscribe();
}

// Bind and Awake both come here, in either order; without the flag each handler would be added
// twice and run twice per event.
void IngameMenu::Subscribe() {
  if (_isSubscribed) return;
  _isSubscribed = true;
  LevelManager::OnMetaGameLoaded.Add(this, &IngameMenu::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Add(this, &IngameMenu::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Add(this, &IngameMenu::OnLevelStarted);
  LevelManager::OnLevelCompleteEvent.Add(this, &IngameMenu::OnLevelComplete);
  LevelManager::OnLevelRefused.Add(this, &IngameMenu::OnLevelRefused);
}

// The events are static and can outlive this menu, so its handlers must be taken off them before
// it goes.
void IngameMenu::OnDestroy() {
  DisconnectButtons();
  if (!_isSubscribed) return;
  _isSubscribed = false;
  LevelManager::OnMetaGameLoaded.Remove(this, &IngameMenu::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Remove(this, &IngameMenu::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Remove(this, &IngameMenu::OnLevelStarted);
  LevelManager::OnLevelCompleteEvent.Remove(this, &IngameMenu::OnLevelComplete);
  LevelManager::OnLevelRefused.Remove(this, &IngameMenu::OnLevelRefused);
}

// Keep this list matched with DisconnectButtons: a handler added here but not removed there would
// stay on the old button after a rebind.
void IngameMenu::ConnectButtons() {
  if (engine::Button* b = startButton.Get()) b->onClick.Add(this, &IngameMenu::StartLevel);
  if (engine::Button* b = adVipButton.Get()) b->onClick.Add(this, &IngameMenu::WatchRewardedForVIP);
  if (engine::Button* b = skipVipButton.Get()) b->onClick.Add(this, &IngameMenu::SkipVipCustomer);
  if (engine::Button* b = backToMetaGameButton.Get()) b->onClick.Add(this, &IngameMenu::BackToMetaGame);
  if (engine::Button* b = refusedBackButton.Get()) b->onClick.Add(this, &IngameMenu::BackToMetaGame);
}

void IngameMenu::DisconnectButtons() {
  if (engine::Button* b = startButton.Get()) b->onClick.Remove(this, &IngameMenu::StartLevel);
  if (engine::Button* b = adVipButton.Get()) b->onClick.Remove(this, &IngameMenu::WatchRewardedForVIP);
  if (engine::Button* b = skipVipButton.Get()) b->onClick.Remove(this, &IngameMenu::SkipVipCustomer);
  if (engine::Button* b = backToMetaGameButton.Get()) b->onClick.Remove(this, &IngameMenu::BackToMetaGame);
  if (engine::Button* b = refusedBackButton.Get()) b->onClick.Remove(this, &IngameMenu::BackToMetaGame);
}

// Falls back on the static instance while the reference from Awake is empty, and keeps what it
// finds. The result can still be null, so callers check it.
LevelManager* IngameMenu::Manager() {
  if (!_levelManager) _levelManager = LevelManager::instance.Get();
  return _levelManager.Get();
}

// Without a manager the id is an empty string, and the analytics events are still sent.
std::string IngameMenu::LevelIdForAnalytics() {
  const LevelManager* manager = Manager();
  return manager ? manager->GetLevelIdForAnalytics(0) : std::string();
}

// Undoes what earlier handlers hid: the ad and start buttons were switched off one by one, so
// showing their parent panel alone would not bring them back.
void IngameMenu::OnLevelLoaded(const Orvanta::Level&, int levelNumber, bool isVIP) {
  gameObject.SetActive(true);
  SetShown(skipVipButton, false);
  SetShown(refusedPanel, false);
  isVIPLevel = isVIP;
  // A level loaded again before the skip showed (back from the hospital) waits its 2 seconds anew.
  StopSkipButtonRoutine();
  if (isVIP) {
    SetShown(vipMenu, true);
    SetShown(normalMenu, false);
    SetShown(levelIndicator, false);
    SetShown(adVipButton, true);
    skipButtonCoroutine = StartRoutine(ShowSkipVipButton());
    if (engine::Text* t = levelNumberText.Get()) t->text = "VIP LEVEL";
    const LevelManager* manager = Manager();
    // A bonus of 150 reads "+150"; without a manager the text is "+0".
    if (engine::Text* t = vipBonusRewardValueText.Get())
      t->text = "+" + std::to_string(manager ? manager->GetLevelMoney(false) : 0);
  } else {
    SetShown(normalMenu, true);
    SetShown(vipMenu, false);
    SetShown(levelIndicator, true);
    // levelNumber counts from zero, so 0 reads "LEVEL 1". It is widened before the addition so
    // that the largest int cannot overflow.
    if (engine::Text* t = levelNumberText.Get())
      t->text = "LEVEL " + std::to_string(static_cast<long long>(levelNumber) + 1);
    SetShown(startButton, true);
  }
  SetShown(backToMetaGameButton, true);
  SlideInBackButton();
}

void IngameMenu::SlideInBackButton() {
  engine::Button* button = backToMetaGameButton.Get();
  engine::RectTransform* rect = button ? button->gameObject.GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // A slide still running from an earlier load would pull on the same position as the new one.
  engine::KillTweensOf(*rect);
  const float y = rect->anchoredPosition.y;
  // The button starts at x = -400 and moves to -9.5 within a second; y is read from the button and
  // passed to both ends, so its height stays as authored.
  engine::DoAnchorPos(*rect, engine::Vec2(BACK_BUTTON_SHOWN_X, y), BACK_BUTTON_SLIDE_SECONDS)
      .From(engine::Vec2(BACK_BUTTON_HIDDEN_X, y));
}

// Runs as a coroutine whose handle is kept in skipButtonCoroutine, so the wait can be cancelled
// before the button appears.
engine::Routine IngameMenu::ShowSkipVipButton() {
  co_await engine::WaitSeconds{SKIP_BUTTON_DELAY};
  SetShown(skipVipButton, true);
}

void IngameMenu::StopSkipButtonRoutine() {
  StopRoutine(skipButtonCoroutine);
  skipButtonCoroutine = {};
}

void IngameMenu::HideStartButtons() {
  SetShown(skipVipButton, false);
  SetShown(adVipButton, false);
  SetShown(startButton, false);
}

void IngameMenu::StartLevel() {
  PlayCue(AudioType::SkipButton);
  SetShown(levelIndicator, true);
  if (LevelManager* manager = Manager()) manager->StartLevel();
  HideStartButtons();
  SetShown(backToMetaGameButton, false);
}

// The level does not start here but in TryToReward, once the ad reports its outcome. The click is
// reported whether or not an ad was available.
void IngameMenu::WatchRewardedForVIP() {
  PlayCue(AudioType::x3RewardedButton);
  if (engine::Publisher::Ads().IsRewardedAvailable()) {
    // The ad may finish after this menu is gone, so the callback holds a reference and checks it
    // instead of capturing this.
    const engine::Ref<IngameMenu> self(this);
    AdManager::DisplayRewarded(
        AdManager::VIP_CUSTOMER_REWARDED,
        [self](bool rewarded) {
          if (IngameMenu* menu = self.Get()) menu->TryToReward(rewarded);
        },
        nullptr);
    StopNotice();
  } else {
    ShowNotice();
  }
  engine::Publisher::Analytics().CustomEvent("vipcustomer_rewarded_button_click",
                                             {{"level_id", LevelIdForAnalytics()}});
}

void IngameMenu::ShowNotice() {
  engine::Text* notice = adNotAvailable.Get();
  if (!notice) return;
  // A second tap restarts the notice rather than running two fades against each other.
  fade.Kill();
  notice->gameObject.SetActive(true);
  fadeIn = engine::DoFade(*notice, 1.0f, NOTICE_FADE_SECONDS);
  fadeOut = engine::DoFade(*notice, 0.0f, NOTICE_FADE_SECONDS);
  const engine::Ref<engine::Text> text(notice);
  // Fade in, hold and fade out take 0.5 seconds each, so the notice is hidden again after 1.5
  // seconds. The callback captures the text rather than the menu.
  fade = engine::NewSequence().Append(fadeIn).AppendInterval(NOTICE_FADE_SECONDS).Append(fadeOut).OnComplete([text] {
    if (engine::Text* t = text.Get()) t->gameObject.SetActive(false);
  });
}

// Hides the text directly instead of leaving that to the sequence's completion callback, and
// clears the alpha that an interrupted fade may have left partway.
void IngameMenu::StopNotice() {
  fade.Kill();
  if (engine::Text* notice = adNotAvailable.Get()) {
    notice->color.a = 0.0f;
    notice->gameObject.SetActive(false);
  }
}

// An unrewarded ad changes nothing, so the VIP panel stays up and the player can try again or
// skip. The skip wait is stopped first, or it could switch the button back on after
// HideStartButtons.
void IngameMenu::TryToReward(bool isRewarded) {
  if (!isRewarded) return;
  StopSkipButtonRoutine();
  HideStartButtons();
  SetShown(normalMenu, false);
  SetShown(vipMenu, false);
  SetShown(levelIndicator, true);
  if (LevelManager* manager = Manager()) manager->StartLevel();
}

void IngameMenu::SkipVipCustomer() {
  PlayCue(AudioType::SkipButton);
  HideStartButtons();
  SetShown(normalMenu, false);
  SetShown(vipMenu, false);
  StopNotice();
  SetShown(levelIndicator, true);
  // The click is reported with the id of the level that replaces the skipped customer.
  if (LevelManager* manager = Manager()) manager->SkipLevel();
  engine::Publisher::Analytics().CustomEvent("skip_vipcustomer_click", {{"level_id", LevelIdForAnalytics()}});
}

// Raising the event also runs OnMetaGameLoaded below, which hides this menu, so no hiding is
// needed here.
void IngameMenu::BackToMetaGame() {
  PlayCue(AudioType::SkipButton);
  LevelManager::OnMetaGameLoaded.Raise();
  engine::Publisher::Analytics().CustomEvent("return_meta_button_click", {{"level_id", LevelIdForAnalytics()}});
  StopNotice();
}

// Repeats some of the hiding done by the click handlers, so the overlay also clears when the start
// did not come from its own buttons. Hiding twice does no harm.
void IngameMenu::OnLevelStarted() {
  StopSkipButtonRoutine();
  HideStartButtons();
  SetShown(backToMetaGameButton, false);
  StopNotice();
}

// The VIP flag is written on load and cleared here; other events leave it as it was.
void IngameMenu::OnLevelComplete(int, const std::vector<Orvanta::LevelCompleteReward>&) {
  isVIPLevel = false;
  gameObject.SetActive(false);
}

void IngameMenu::OnMetaGameLoaded() {
  SetShown(refusedPanel, false);
  gameObject.SetActive(false);
}

// The menu may be hidden at this point, so it is switched on first. Both layouts and their start
// buttons go, which leaves the two ways back to the hospital.
void IngameMenu::OnLevelRefused(const Orvanta::Level&, int, const std::string&) {
  gameObject.SetActive(true);
  StopSkipButtonRoutine();
  HideStartButtons();
  StopNotice();
  SetShown(normalMenu, false);
  SetShown(vipMenu, false);
  SetShown(refusedPanel, true);
  SetShown(backToMetaGameButton, true);
  SlideInBackButton();
}

/*
 * Drives one upgrade button from the coin balance and the controller's upgrade levels.
 * UpdateButtonUI derives the state, including the level on offer and whether an ad pays for it,
 * and a click acts on that stored state: it shows an ad, buys with coins or refuses. Money
 * changes, finished ads and the end of an upgrade animation lead back to UpdateButtonUI. The
 * static LastUpgradeType links the buttons, since a purchase on one affects which of them offer a
 * free upgrade.
 */
#include "game/hospital/ui/UpgradeButton.h"

#include <array>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/publisher/Publisher.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdManager.h"
#include "game/feedback/AudioManager.h"
#include "game/hospital/UpgradeController.h"
#include "game/hospital/ui/NotEnoughCoinPanel.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"

namespace Orvanta::Hospital::UI {

namespace {

// These names go into the ad placement and the analytics event, for example
// station_upgrade_button_click, so renaming one also changes what is reported.
constexpr std::array<std::pair<UpgradeType, const char*>, 3> TYPE_NAMES = {{
    {UpgradeType::Station, "station"},
    {UpgradeType::Decor, "decor"},
    {UpgradeType::Furniture, "furniture"},
}};

UpgradeController* Controller() { return UpgradeController::Instance.Get(); }

}  // namespace

void UpgradeButton::Start() {
  LastUpgradeType = UpgradeType::None;
  _button = gameObject.GetComponent<engine::Button>();
  if (engine::RectTransform* rect = gameObject.GetComponent<engine::RectTransform>())
    _homePosition = rect->anchoredPosition;
  UpdateButtonUI();
  if (engine::Button* button = _button.Get()) button->onClick.Add(this, &UpgradeButton::OnUpgradeButtonClick);
  MoneyController::OnMoneyUpdated.Add(this, &UpgradeButton::OnMoneyUpdate);
  if (UpgradeController* controller = Controller()) {
    controller->OnUpgradeAnimStart.Add(this, &UpgradeButton::OnUpgradeAnimStart);
    controller->OnUpgradeAnimComplete.Add(this, &UpgradeButton::OnUpgradeAnimComplete);
    _subscribed = true;
    // The buy handler was added after UpdateButtonUI ran, so a button with nothing left to buy is
    // disabled once more to swap that handler for the refusal cue.
    if (!controller->IsUpdateAvailable(_upgradeType)) DisableButton();
  }
}

void UpgradeButton::OnDestroy() {
  MoneyController::OnMoneyUpdated.Remove(this, &UpgradeButton::OnMoneyUpdate);
  // The controller may be gone by now, or may have appeared only after Start, in which case these
  // handlers were never added.
  if (UpgradeController* controller = Controller(); controller && _subscribed) {
    controller->OnUpgradeAnimStart.Remove(this, &UpgradeButton::OnUpgradeAnimStart);
    controller->OnUpgradeAnimComplete.Remove(this, &UpgradeButton::OnUpgradeAnimComplete);
  }
}

void UpgradeButton::OnMoneyUpdate(int) { UpdateButtonUI(); }

// With level 2 owned, the offer is level 3 at the price of level 3. Coins equal to that price are
// enough for Affordable; one coin less gives Free or Unaffordable.
void UpgradeButton::UpdateButtonUI() {
  UpgradeController* controller = Controller();
  if (!controller || !controller->IsUpdateAvailable(_upgradeType)) {
    DisableButton();
    return;
  }
  const int next = controller->userUpgradeData.GetUpgradeLevel(_upgradeType) + 1;
  const int price = controller->GetPrice(_upgradeType, next);
  // A click prices the purchase by this stored level, so it must match the level shown.
  _levelId = next;
  if (engine::Text* text = _priceText.Get()) text->text = std::to_string(price);
  if (engine::Text* text = _levelText.Get()) text->text = "LVL \n" + std::to_string(next);
  _isRewarded = false;
  _look = ELook::Affordable;
  SetSprite(_activeSprite);
  SetShown(_upgradeTutorial.Get(), true);

  if (MoneyController::GetCoins() < price) {
    const bool freeForAll = LevelManager::GetAbTestGroup(FREE_UPGRADE_TEST) != 0;
    if (freeForAll || _upgradeType == LastUpgradeType) {
      _isRewarded = true;
      _look = ELook::Free;
      SetShown(_coinPanel.Get(), false);
      SetShown(_freePanel.Get(), true);
    } else {
      // A free offer keeps the active sprite set above; only this branch replaces it.
      _look = ELook::Unaffordable;
      SetShown(_freePanel.Get(), false);
      SetShown(_coinPanel.Get(), true);
      SetSprite(_disableSprite);
    }
    SetShown(_upgradeTutorial.Get(), false);
    return;
  }
  SetShown(_freePanel.Get(), false);
  SetShown(_coinPanel.Get(), true);
}

// Swaps the buy handler for a refusal cue but keeps the button enabled, so a tap still gets a
// sound. UpdateButtonUI does not put the buy handler back, so treat this as one-way.
void UpgradeButton::DisableButton() {
  _look = ELook::Max;
  _isRewarded = false;
  if (engine::Button* button = _button.Get()) {
    button->SetEnabled(true);
    button->onClick.Clear();
    button->onClick.Add(this, &UpgradeButton::PlayDeactiveCue);
  }
  SetShown(_freePanel.Get(), false);
  SetShown(_coinPanel.Get(), true);
  // Nothing is left to buy: the level shown is the one the player has.
  if (engine::Text* level = _levelText.Get(); level && Controller())
    level->text = "LVL \n" + std::to_string(Controller()->userUpgradeData.GetUpgradeLevel(_upgradeType));
  if (engine::Text* price = _priceText.Get()) {
    engine::SceneObject* holder = price->gameObject.Parent();
    if (engine::Image* icon = holder ? holder->GetComponentInChildren<engine::Image>() : nullptr)
      icon->SetEnabled(false);
    if (engine::RectTransform* rect = price->GetRectTransform()) {
      // With the icon hidden, both anchors go to the horizontal middle and x to 0, which centres
      // the text in its holder.
      rect->anchorMin = rect->anchorMax = engine::Vec2(0.5f, 0.0f);
      rect->anchoredPosition.x = 0.0f;
    }
    price->alignment = engine::ETextAlignment::MiddleCenter;
    price->text = MAX_TEXT;
  }
  SetShown(_upgradeTutorial.Get(), false);
  SetSprite(_disableSprite);
}

void UpgradeButton::OnUpgradeButtonClick() {
  if (_isRewarded) {
    PlayCue(AudioType::x3RewardedButton);
    // The ad may finish after this button is destroyed, so the callback holds a Ref and checks it
    // before use.
    AdManager::DisplayRewarded(
        AdManager::FREE_UPGRADE_PREFIX + GetNameForType(),
        [self = engine::Ref<UpgradeButton>(this)](bool rewarded) {
          if (self) self->OnRewarded(rewarded);
        },
        nullptr);
    return;
  }
  UpgradeController* controller = Controller();
  const int price = controller ? controller->GetPrice(_upgradeType, _levelId) : 0;
  if (!controller || MoneyController::GetCoins() < price) {
    PlayDeactiveCue();
    if (NotEnoughCoinPanel* notice = NotEnoughCoinPanel::Instance.Get()) notice->Show();
    return;
  }
  BuyWithCoins();
}

// Needs a live controller, which OnUpgradeButtonClick has checked. The batch stays open until the
// function returns, so it covers the refund too.
void UpgradeButton::BuyWithCoins() {
  UpgradeController& controller = *Controller();
  const int price = controller.GetPrice(_upgradeType, _levelId);
  // The spend and the upgrade are stored together: a kill between them must not lose the coins.
  const engine::SettingsStore::Batch together(engine::SettingsStore::Instance());
  // Availability is tested first, so no coins are taken when there is nothing to buy.
  if (!controller.IsUpdateAvailable(_upgradeType) || !MoneyController::TrySpendCoins(price)) return;
  PlayCue(AudioType::UpgradeButton);
  LastUpgradeType = _upgradeType;
  // Coins are only kept when the level is bought: a purchase that cannot happen pays them back.
  if (!controller.UpgradeItem(_upgradeType)) {
    MoneyController::AddCoins(price);
    return;
  }
  SendUpgradeEventToAnalytics(false);
}

void UpgradeButton::OnRewarded(bool rewarded) {
  const bool bought = rewarded && Controller() && Controller()->UpgradeItem(_upgradeType);
  // Cleared before the refresh even when the ad gave no reward, so in test group 0 a button still
  // short of coins turns Unaffordable instead of offering the ad again.
  LastUpgradeType = UpgradeType::None;
  UpdateButtonUI();
  if (bought) SendUpgradeEventToAnalytics(true);
}

void UpgradeButton::OnUpgradeAnimStart() {
  if (engine::Button* button = _button.Get()) button->SetEnabled(false);
  // Measured from the stored home, not from where the button is now: a home y of 120 gives a
  // target of -580.
  SlideTo(_homePosition - engine::Vec2(0.0f, SLIDE_DISTANCE));
  if (UpgradeController* controller = Controller(); !controller || !controller->IsUpdateAvailable(_upgradeType))
    DisableButton();
}

void UpgradeButton::OnUpgradeAnimComplete() {
  if (engine::Button* button = _button.Get()) button->SetEnabled(true);
  SlideTo(_homePosition);
  UpdateButtonUI();
}

// To the resting place or below it, never relative: a slide cut short by the next one cannot
// leave the button off its place.
void UpgradeButton::SlideTo(engine::Vec2 position) {
  engine::RectTransform* rect = gameObject.GetComponent<engine::RectTransform>();
  if (!rect) return;
  // A slide still running would keep pulling towards its own target, so it is stopped first.
  engine::KillTweensOf(*rect);
  engine::DoAnchorPos(*rect, position, SLIDE_SECONDS);
}

std::string UpgradeButton::GetNameForType() const {
  for (const auto& [type, name] : TYPE_NAMES)
    if (type == _upgradeType) return name;
  return "none";
}

// The level is read from the controller at the time of the call, so the purchase paths call this
// only after UpgradeItem has succeeded.
void UpgradeButton::SendUpgradeEventToAnalytics(bool isRewarded) const {
  if (_upgradeType == UpgradeType::None) return;
  const LevelManager* manager = LevelManager::instance.Get();
  const UpgradeController* controller = Controller();
  engine::Publisher::Analytics().CustomEvent(
      GetNameForType() + "_upgrade_button_click",
      {{"level_id", manager ? manager->GetLevelIdForAnalytics(0) : std::string("1001")},
       {"rewarded", isRewarded ? "true" : "false"},
       {"upgrade_level", std::to_string(controller ? controller->userUpgradeData.GetUpgradeLevel(_upgradeType) : 0)}});
}

// A sprite that was not assigned leaves the current image as it is.
void UpgradeButton::SetSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  if (!sprite) return;
  if (engine::Image* image = gameObject.GetComponent<engine::Image>()) image->sprite = sprite;
}

void UpgradeButton::SetShown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void UpgradeButton::PlayCue(AudioType cue) {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(cue, false);
}

void UpgradeButton::PlayDeactiveCue() { PlayCue(AudioType::DeactiveUpgradeButton); }

}  // namespace Orvanta::Hospital::UI

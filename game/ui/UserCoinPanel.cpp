/*
 * Shows the coin balance and animates its changes. targetValue holds the latest balance and
 * shownValue the number on screen; StartCount tweens the second towards the first. Ads only
 * postpone this: isCountWaiting remembers that a count is due, and OnAdClosed starts it.
 */
#include "game/ui/UserCoinPanel.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"

namespace Orvanta::UI {

std::string UserCoinPanel::Format(int coins) {
  const bool negative = coins < 0;
  // Widening to long long before the minus sign keeps the lowest int from overflowing when
  // negated.
  std::string digits = std::to_string(negative ? -static_cast<long long>(coins) : coins);
  // Dots go in from the right, so earlier inserts do not shift later positions: 1234567 becomes
  // "1234.567" at 4, then "1.234.567" at 1. Stopping at 0 keeps 950 free of a leading dot.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ".");
  return negative ? "-" + digits : digits;
}

void UserCoinPanel::Start() {
  MoneyController::OnMoneyUpdated.Add(this, &UserCoinPanel::OnMoneyUpdated);
  LevelManager::OnMetaGameLoaded.Add(this, &UserCoinPanel::Show);
  LevelManager::OnLevelLoadedEvent.Add(this, &UserCoinPanel::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Add(this, &UserCoinPanel::Hide);
  LevelManager::OnLevelCompleteEvent.Add(this, &UserCoinPanel::OnLevelComplete);
  AdManager::OnFullScreenAdShown.Add(this, &UserCoinPanel::OnAdShown);
  AdManager::OnFullScreenAdClosed.Add(this, &UserCoinPanel::OnAdClosed);
  subscribed = true;
  // The first balance is written directly, without a count up from zero.
  targetValue = static_cast<float>(MoneyController::GetCoins());
  ShowValue(targetValue);
}

void UserCoinPanel::OnDestroy() {
  _moneyTween.Kill();
  // A panel destroyed before Start ran has nothing to remove.
  if (!subscribed) return;
  MoneyController::OnMoneyUpdated.Remove(this, &UserCoinPanel::OnMoneyUpdated);
  LevelManager::OnMetaGameLoaded.Remove(this, &UserCoinPanel::Show);
  LevelManager::OnLevelLoadedEvent.Remove(this, &UserCoinPanel::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Remove(this, &UserCoinPanel::Hide);
  LevelManager::OnLevelCompleteEvent.Remove(this, &UserCoinPanel::OnLevelComplete);
  AdManager::OnFullScreenAdShown.Remove(this, &UserCoinPanel::OnAdShown);
  AdManager::OnFullScreenAdClosed.Remove(this, &UserCoinPanel::OnAdClosed);
}

void UserCoinPanel::ShowValue(float value) {
  shownValue = value;
  if (engine::Text* text = _coinText.Get()) text->text = Format(static_cast<int>(std::floor(value)));
}

void UserCoinPanel::OnMoneyUpdated(int money) {
  targetValue = static_cast<float>(money);
  _moneyTween.Kill();
  if (AdManager::IsShowingFullScreenAd()) isCountWaiting = true;
  else StartCount();
}

void UserCoinPanel::StartCount() {
  isCountWaiting = false;
  _moneyTween.Kill();
  // The count starts from the number on screen, so a balance of 300 arriving while 120 is shown on
  // the way to 200 runs on from 120 to 300 without a jump.
  _moneyTween = engine::TweenTo<float>(
      engine::TweenTarget(*this), [this] { return shownValue; }, [this](float v) { ShowValue(v); }, targetValue,
      COUNT_SECONDS);
}

void UserCoinPanel::OnAdShown() {
  if (shownValue == targetValue) return;
  _moneyTween.Kill();
  isCountWaiting = true;
}

void UserCoinPanel::OnAdClosed() {
  // Closing one ad is not enough if the manager still reports one showing; the count then stays
  // waiting.
  if (isCountWaiting && !AdManager::IsShowingFullScreenAd()) StartCount();
}

void UserCoinPanel::Show() { gameObject.SetActive(true); }
void UserCoinPanel::Hide() { gameObject.SetActive(false); }
void UserCoinPanel::OnLevelLoaded(const Level&, int, bool isVIP) { gameObject.SetActive(isVIP); }
void UserCoinPanel::OnLevelComplete(int, const std::vector<LevelCompleteReward>&) { Show(); }

}  // namespace Orvanta::UI

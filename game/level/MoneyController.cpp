/*
 * Keeps the coins as an in-memory copy of one stored number, held between 0 and the largest int.
 * Payments and purchases end in SetCoins, which raises the event and writes the store. A second
 * key holds a finished level's reward until it is paid, and both are changed inside one store
 * batch.
 */
#include "game/level/MoneyController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta {

void MoneyController::EnsureInitialized() {
  if (_isInitialized) return;
  _coinValue = std::max(engine::SettingsStore::Instance().GetInt(Constants::MONEY, 0), 0);
  _isInitialized = true;
}

int MoneyController::GetCoins() {
  EnsureInitialized();
  return _coinValue;
}

void MoneyController::SetCoins(int value) {
  // Compared against the stored balance, never against an unread 0: a write before the first
  // read must not wipe the player's coins.
  EnsureInitialized();
  value = std::max(value, 0);
  if (value == _coinValue) return;
  _coinValue = value;
  // The cached balance is already the new one here, so a handler that calls GetCoins sees the
  // change.
  OnMoneyUpdated.Raise(value);
  engine::SettingsStore::Instance().SetInt(Constants::MONEY, value);
}

void MoneyController::AddCoins(int amount) {
  if (amount <= 0) return;
  // Summed in 64 bits: 2147483000 coins plus 1000 would overflow an int, and stops at 2147483647
  // instead.
  const std::int64_t sum = static_cast<std::int64_t>(GetCoins()) + amount;
  SetCoins(static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max())));
}

bool MoneyController::TrySpendCoins(int price) {
  if (price < 0 || price > GetCoins()) return false;
  SetCoins(GetCoins() - price);
  return true;
}

int MoneyController::PendingReward() {
  const std::int64_t pending = engine::SettingsStore::Instance().GetInt64(Constants::PENDING_LEVEL_REWARD, 0);
  return static_cast<int>(std::clamp<std::int64_t>(pending, 0, std::numeric_limits<int>::max()));
}

void MoneyController::KeepLevelReward(int coins) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  const engine::SettingsStore::Batch batch(store);
  // The old reward must go in before the next line overwrites it: with 50 waiting and 65 just
  // earned, 50 join the balance and 65 wait.
  AddCoins(PendingReward());
  store.SetInt(Constants::PENDING_LEVEL_REWARD, std::max(coins, 0));
}

void MoneyController::PayLevelReward(int coins) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  const engine::SettingsStore::Batch batch(store);
  AddCoins(coins);
  store.DeleteKey(Constants::PENDING_LEVEL_REWARD);
}

int MoneyController::PayPendingReward() {
  const int pending = PendingReward();
  // A stored 0 still goes on to be settled, which deletes its key; only a missing key ends here.
  if (!engine::SettingsStore::Instance().HasKey(Constants::PENDING_LEVEL_REWARD)) return 0;
  PayLevelReward(pending);
  if (pending > 0)
    engine::Log::Debug("MoneyController: paid the coins of a level left on its win menu: " + std::to_string(pending));
  return pending;
}

void MoneyController::ResetCache() {
  _isInitialized = false;
  _coinValue = 0;
}

}  // namespace Orvanta

#pragma once
#include "engine/core/Event.h"

namespace Orvanta {

// The player's coin balance. It is read from the settings store ("money") once per run, served
// from memory after that, and written back on every change.
class MoneyController {
 public:
  // The new balance, after every change.
  static inline engine::Event<int> OnMoneyUpdated;

  static int GetCoins();
  // A negative value becomes 0; the same balance again changes nothing and raises nothing.
  static void SetCoins(int value);

  // Pays `amount` in; nothing happens for an amount of 0 or less.
  static void AddCoins(int amount);
  // Takes `price` out when the balance covers it. A price the balance does not cover, or a
  // negative one, is refused: false, and the balance stays as it was.
  static bool TrySpendCoins(int price);

  // The coins of a finished level wait in the store until the win menu pays them, so that a game
  // closed on the win menu still gets them at the next start. KeepLevelReward runs in the same store
  // batch as the level's completion; a reward still waiting is paid in first.
  static void KeepLevelReward(int coins);
  // The win menu's payment: the coins go in and the waiting reward is settled, in one write.
  static void PayLevelReward(int coins);
  // At start: a reward that waited through a closed game goes in, once. Returns the coins paid.
  static int PayPendingReward();
  static int PendingReward();

  // Forgets the balance held in memory, as a new run does: the next read goes to the store.
  static void ResetCache();

  MoneyController() = delete;

 private:
  static void EnsureInitialized();

  static inline bool _isInitialized = false;
  static inline int _coinValue = 0;
};

}  // namespace Orvanta

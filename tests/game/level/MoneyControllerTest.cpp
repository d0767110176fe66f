/*
 * Exercises the coin wallet against a real settings store: reading, adding, spending, setting, and
 * the level reward that waits to be paid. The wallet is static and caches its balance, so a new
 * run is imitated by resetting that cache while the store keeps its contents. Tests therefore
 * change the store first and restart afterwards, or the wallet would go on using the old balance.
 * The balance, the stored key and the list of announced balances are checked side by side, because
 * a change must reach all three and a refused one none.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "game/level/MoneyController.h"
#include "tests/support/TempFolder.h"

using Orvanta::MoneyController;

namespace {

// A settings store of its own and a fresh run of the wallet; every balance it announces is kept.
class MoneyControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Open(dataDir.String());
    Store().DeleteAll();
    // The cache is static and may still hold the previous test's balance, so it is dropped once
    // the store is empty.
    MoneyController::ResetCache();
    token = MoneyController::OnMoneyUpdated.Add([this](int coins) { announced.push_back(coins); });
  }
  void TearDown() override {
    // The handler captures this fixture, while the event is static and outlives it.
    MoneyController::OnMoneyUpdated.Remove(token);
    MoneyController::ResetCache();
  }

  static engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
  // What the next run would start from.
  static void Restart() { MoneyController::ResetCache(); }
  // Puts the balance straight into the store and makes the wallet read it. The list is emptied at
  // the end, so that a test sees only what its own calls announce. A failed ASSERT leaves this
  // helper only; the calling test carries on.
  void StartWith(int coins) {
    Store().SetInt("money", coins);
    Restart();
    ASSERT_EQ(MoneyController::GetCoins(), coins);
    announced.clear();
  }

  const support::TempFolder dataDir{"wallet"};
  std::vector<int> announced;
  engine::EventToken token = 0;
};

TEST_F(MoneyControllerTest, ANewPlayerHasNoCoins) {
  EXPECT_EQ(MoneyController::GetCoins(), 0);
  // Reading an absent balance gives zero without creating the key.
  EXPECT_FALSE(Store().HasKey("money"));
}

TEST_F(MoneyControllerTest, TheBalanceIsStoredAndReadBackInTheNextRun) {
  MoneyController::AddCoins(150);
  MoneyController::AddCoins(75);
  // The default of -1 cannot be a balance, so a missing key is not mistaken for one.
  EXPECT_EQ(Store().GetInt("money", -1), 225);
  EXPECT_EQ(announced, (std::vector<int>{150, 225}));

  Restart();
  EXPECT_EQ(MoneyController::GetCoins(), 225);
  // The spend comes in a run that began by reading the store, and the next restart shows that the
  // 200 left was written back.
  EXPECT_TRUE(MoneyController::TrySpendCoins(25));
  Restart();
  EXPECT_EQ(MoneyController::GetCoins(), 200);
}

TEST_F(MoneyControllerTest, TheBalanceIsReadFromTheStoreOncePerRun) {
  StartWith(40);
  Store().SetInt("money", 999);  // nobody but the wallet writes here
  // The cached 40 wins over the 999 written behind the wallet's back.
  EXPECT_EQ(MoneyController::GetCoins(), 40);
}

TEST_F(MoneyControllerTest, ASpendIsTakenOnlyWhenTheBalanceCoversIt) {
  struct Case {
    int balance;
    int price;
    bool taken;
    int after;
    std::vector<int> announced;
  };
  // The price may equal the balance: 100 for 100 leaves 0 and announces it, while 101 is refused
  // and changes nothing. A price of 0 counts as taken but announces nothing, as the balance stays
  // the same.
  const Case cases[] = {
      {100, 40, true, 60, {60}}, {100, 100, true, 0, {0}}, {100, 101, false, 100, {}}, {0, 1, false, 0, {}},
      {50, 0, true, 50, {}},     {50, -10, false, 50, {}},  // a negative price would pay coins in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("balance " + std::to_string(c.balance) + ", price " + std::to_string(c.price));
    StartWith(c.balance);
    EXPECT_EQ(MoneyController::TrySpendCoins(c.price), c.taken);
    EXPECT_EQ(MoneyController::GetCoins(), c.after);
    EXPECT_EQ(Store().GetInt("money", -1), c.after);
    EXPECT_EQ(announced, c.announced);
  }
}

TEST_F(MoneyControllerTest, SetCoinsNeverGoesBelowZeroAndIgnoresTheSameBalance) {
  struct Case {
    const char* name;
    int balance;
    int set;
    int after;
    std::vector<int> announced;
  };
  // The limit is applied before the comparison with the current balance. From 30, setting -50
  // becomes 0 and is announced; from 0, setting -5 also becomes 0, which is no change, so nothing
  // is announced.
  const Case cases[] = {
      {"a balance read minus a bigger price", 30, 30 - 80, 0, {0}},
      {"already empty and set below zero", 0, -5, 0, {}},
      {"the same balance again", 70, 70, 70, {}},
      {"a new balance", 70, 90, 90, {90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(c.balance);
    MoneyController::SetCoins(c.set);
    EXPECT_EQ(MoneyController::GetCoins(), c.after);
    EXPECT_EQ(announced, c.announced);
  }
}

TEST_F(MoneyControllerTest, SettingTheSameBalanceWritesNothing) {
  StartWith(70);
  // The key is removed while the cache still holds 70. If setting 70 again wrote anything, the key
  // would come back.
  Store().DeleteKey("money");
  MoneyController::SetCoins(70);
  EXPECT_FALSE(Store().HasKey("money"));
}

TEST_F(MoneyControllerTest, AWriteBeforeTheFirstReadOfARunKeepsTheStoredCoinsInMind) {
  struct Case {
    const char* name;
    int stored;
    int set;
    int after;
    std::vector<int> announced;
  };
  const Case cases[] = {
      {"the stored balance again", 500, 500, 500, {}},
      {"zero over a stored balance", 500, 0, 0, {0}},
      {"a new balance", 500, 650, 650, {650}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().SetInt("money", c.stored);
    Restart();
    // The wallet has to load the stored 500 before it compares. If it compared with an unread
    // zero, setting 0 would look like no change and the 500 would stay in the store.
    MoneyController::SetCoins(c.set);  // no GetCoins first
    EXPECT_EQ(MoneyController::GetCoins(), c.after);
    EXPECT_EQ(Store().GetInt("money", -1), c.after);
    EXPECT_EQ(announced, c.announced);
    // StartWith is not used in this loop, so the list has to be emptied here for the next case.
    announced.clear();
  }
}

TEST_F(MoneyControllerTest, PayingInIgnoresNothingToPayAndStopsAtTheLargestBalance) {
  StartWith(INT_MAX - 10);
  MoneyController::AddCoins(0);
  MoneyController::AddCoins(-40);
  EXPECT_EQ(announced, std::vector<int>{});
  // Only 10 coins fit below INT_MAX. A plain int addition of 3000 would overflow, which is
  // undefined behaviour, so the balance has to stop at the limit.
  MoneyController::AddCoins(3000);
  EXPECT_EQ(MoneyController::GetCoins(), INT_MAX);
}

// The stored balance is read at its full width: one beyond int is the largest balance, not its low bits.
TEST_F(MoneyControllerTest, AStoredBalanceBeyondIntReadsAsTheLargestBalance) {
  struct Case {
    const char* name;
    std::int64_t stored;
    int coins;
  };
  // The low 32 bits of 2^32 + 5 are just 5, so a narrowing read would turn a huge balance into
  // five coins. Negative values read as 0.
  const Case cases[] = {
      {"2^32 + 5", (std::int64_t{1} << 32) + 5, INT_MAX},
      {"int64 max", std::numeric_limits<std::int64_t>::max(), INT_MAX},
      {"negative", -300, 0},
      {"int64 min", std::numeric_limits<std::int64_t>::min(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().SetInt64("money", c.stored);
    Restart();
    EXPECT_EQ(MoneyController::GetCoins(), c.coins);
    // A full balance stays at INT_MAX, and one read as 0 from a negative value becomes 3000.
    MoneyController::PayLevelReward(3000);
    EXPECT_EQ(MoneyController::GetCoins(), c.coins == INT_MAX ? INT_MAX : 3000) << "paying in never wraps";
  }
}

// A finished level's coins wait in the store until the win menu pays them; a game closed before
// that gets them at its next start, once.
TEST_F(MoneyControllerTest, AWaitingLevelRewardIsPaidAtTheNextStartExactlyOnce) {
  StartWith(100);
  MoneyController::KeepLevelReward(75);
  EXPECT_EQ(MoneyController::PendingReward(), 75);
  EXPECT_EQ(MoneyController::GetCoins(), 100) << "not paid before the win menu answers";

  // The restart drops the cache, so the 75 can only come from the store.
  Restart();
  EXPECT_EQ(MoneyController::PayPendingReward(), 75);
  EXPECT_EQ(MoneyController::GetCoins(), 175);
  EXPECT_FALSE(Store().HasKey("PendingLevelReward"));
  // After a second restart there is nothing left to pay, which shows that the payment removed the
  // stored reward and not just a cached one.
  Restart();
  EXPECT_EQ(MoneyController::PayPendingReward(), 0);
  EXPECT_EQ(MoneyController::GetCoins(), 175);
}

TEST_F(MoneyControllerTest, TheWinMenuPaymentSettlesTheWaitingReward) {
  struct Case {
    const char* name;
    int kept;
    int paid;  // by the win menu: the coins, or three times them
  };
  // What is paid replaces what was kept. In the rewarded case 10 + 150 gives 160; the waiting 50
  // is dropped and not added on top.
  const Case cases[] = {{"no thanks", 50, 50}, {"rewarded", 50, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(10);
    MoneyController::KeepLevelReward(c.kept);
    MoneyController::PayLevelReward(c.paid);
    EXPECT_EQ(Store().GetInt("money", -1), 10 + c.paid);
    EXPECT_FALSE(Store().HasKey("PendingLevelReward"));
    Restart();
    EXPECT_EQ(MoneyController::PayPendingReward(), 0);
    EXPECT_EQ(MoneyController::GetCoins(), 10 + c.paid) << "nothing is paid twice";
  }
}

TEST_F(MoneyControllerTest, AnUnpaidRewardIsPaidInBeforeTheNextOneWaits) {
  StartWith(0);
  MoneyController::KeepLevelReward(50);
  // Keeping a second reward settles the first instead of overwriting it: 50 goes into the balance
  // and 65 waits.
  MoneyController::KeepLevelReward(65);
  EXPECT_EQ(MoneyController::GetCoins(), 50);
  EXPECT_EQ(MoneyController::PendingReward(), 65);
}

}  // namespace

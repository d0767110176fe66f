#include <sqlite3.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/ScreenBuilder.h"
#include "engine/ui/Text.h"
#include "game/ui/SaveNotice.h"
#include "tests/game/ui/UiWorld.h"

// What the player has earned stays stored: a level and its coins are kept together, coins left on
// the win menu are paid at the next start, the level number does not wrap, and a store that cannot
// be written lets play go on and is written once it can be.

namespace {

using Orvanta::EOperationType;
using Orvanta::MoneyController;

class ProgressKeepingTest : public UiWorld {
 protected:
  void Build(int savedLevel = 0, int screens = INGAME | WIN) {
    BuildScene({MakeLevel("Level1", {EOperationType::Slice}), MakeLevel("Level2", {EOperationType::Stitch})},
               savedLevel, screens);
  }
  void FinishLevel() {
    manager->LoadLevel();
    Step();
    Tap(*ingameScreen, "normalMenu/startButton");
    PlayStage();
    ASSERT_EQ(levelCompletions, 1);
  }
  void AnswerNoThanks() {
    StepSeconds(3.0f);
    Tap(*winScreen, "WinMenu/noThanksButton");
  }
  // The game closed and started again on the same store: a new world and a new run of the wallet.
  void Restart() {
    const int saved = Store().GetInt("LastPlayedLevel", 0);
    world.reset();
    MoneyController::ResetCache();
    world = std::make_unique<engine::World>();
    world->fixedDelta = FRAME;
    RegisterTestPatients(*world);
    ads = &world->Service<engine::OfflineAds>();
    engine::Publisher::SetAds(ads);
    levelCompletions = 0;
    Orvanta::LevelManager::OnLevelCompleteEvent.Add(
        [this](int, const std::vector<Orvanta::LevelCompleteReward>&) { ++levelCompletions; });
    Build(saved);
  }
  static engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
};

TEST_F(ProgressKeepingTest, ALevelAndItsCoinsAreStoredTogether) {
  Build();
  FinishLevel();
  EXPECT_EQ(Store().GetInt("LastPlayedLevel", -1), 1);
  EXPECT_EQ(Store().GetInt("PendingLevelReward", -1), 50);
  EXPECT_EQ(Coins(), 0) << "the win menu pays, not the completion";
  AnswerNoThanks();
  EXPECT_EQ(Store().GetInt("money", -1), 50);
  EXPECT_FALSE(Store().HasKey("PendingLevelReward"));
}

// Closed on the win menu: the next start pays the level's coins, and only once.
TEST_F(ProgressKeepingTest, CoinsLeftOnTheWinMenuArePaidAtTheNextStartOnce) {
  Store().SetInt("money", 20);
  Build();
  FinishLevel();
  StepSeconds(1.5f);
  Restart();
  EXPECT_EQ(Coins(), 70);
  EXPECT_FALSE(Store().HasKey("PendingLevelReward"));
  Restart();
  EXPECT_EQ(Coins(), 70);
  EXPECT_EQ(manager->GetLevelId(), 1);
}

TEST_F(ProgressKeepingTest, CoinsPaidByTheWinMenuAreNotPaidAgainAtTheNextStart) {
  Build();
  FinishLevel();
  AnswerNoThanks();
  Restart();
  EXPECT_EQ(Coins(), 50);
}

// A balance near the largest int stops there when the win menu pays, instead of wrapping to 0.
TEST_F(ProgressKeepingTest, ABalanceNearTheLargestIntStopsThere) {
  Store().SetInt("money", INT_MAX - 10);
  Build();
  FinishLevel();
  AnswerNoThanks();
  EXPECT_EQ(Coins(), INT_MAX);
  EXPECT_EQ(Store().GetInt("money", -1), INT_MAX);
}

// At the largest level number the count stops there: no negative level, no return to level 1.
TEST_F(ProgressKeepingTest, TheLevelNumberStopsAtTheLargestInt) {
  Build(INT_MAX);
  manager->LoadLevel();
  Step();
  EXPECT_EQ(ingameMenu->levelNumberText->text, "LEVEL 2147483648");
  Tap(*ingameScreen, "normalMenu/startButton");
  PlayStage();
  EXPECT_EQ(manager->GetLevelId(), INT_MAX);
  EXPECT_EQ(Store().GetInt("LastPlayedLevel", -1), INT_MAX);
  Restart();
  EXPECT_EQ(manager->GetLevelId(), INT_MAX);
}

// Another program holds the store's write lock through a whole level: the level plays, the coins
// are paid, the player is told once, and everything lands in the file once the lock goes.
TEST_F(ProgressKeepingTest, AStoreThatCannotBeWrittenKeepsPlayGoingAndIsWrittenLater) {
  Build();
  engine::SceneObject& noticeScreen = content::ScreenBuilder::Build(*world, "save_notice");
  Orvanta::UI::SaveNotice& notice = noticeScreen.AddComponent<Orvanta::UI::SaveNotice>();
  notice.Bind(noticeScreen);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Store().FilePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  FinishLevel();
  AnswerNoThanks();
  Step();
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(Store().GetInt("LastPlayedLevel", -1), 1);
  EXPECT_TRUE(Store().HasUnsavedChanges());
  EXPECT_TRUE(notice.HasTold());
  EXPECT_TRUE(notice.notice->gameObject.ActiveInHierarchy()) << "a notice on screen";
  EXPECT_TRUE(engine::Log::Contains("progress cannot be saved"));
  manager->LoadLevel();
  Step();
  EXPECT_EQ(ingameMenu->levelNumberText->text, "LEVEL 2") << "play goes on to the next level";

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  StepSeconds(Orvanta::UI::SaveNotice::RETRY_SECONDS + 0.5f);
  EXPECT_FALSE(Store().HasUnsavedChanges());
  const engine::SettingsStore onFile(dataDir.String());
  EXPECT_EQ(onFile.GetInt("LastPlayedLevel", -1), 1);
  EXPECT_EQ(onFile.GetInt("money", -1), 50);
  EXPECT_FALSE(onFile.HasKey("PendingLevelReward"));
}

}  // namespace

/*
 * Plays a level to its end and checks the win menu that follows: when it appears, what its two
 * ways out pay, which events they send and how the rate-us question delays it. The helpers lead
 * from BuildLevels through FinishLevel to a shown menu; a test then taps a button and compares the
 * label, the wallet, the saved balance and the recorded events. Timing is counted in frames from
 * the end of FinishLevel, so an extra Step shifts the checks after it.
 */
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/UiWorld.h"

namespace {

using Orvanta::EOperationType;

class WinMenuTest : public UiWorld {
 protected:
  // Three one-stage levels, so that the third level (index 2) can be reached by its saved number.
  void BuildLevels(int savedLevel = 0) {
    // Level numbers are saved from 0 and shown from 1, so 2 reads LEVEL 3 on the menu. The
    // tutorial screen is left out, as no test here looks at it.
    BuildScene({MakeLevel("Level1", {EOperationType::Slice}), MakeLevel("Level2", {EOperationType::Stitch}),
                MakeLevel("Level3", {EOperationType::Slice})},
               savedLevel, INGAME | WIN);
  }
  // Loads, starts and plays the level: the win menu's wait begins.
  void FinishLevel() {
    // One tap is enough after the start button because the levels have one stage. The assertion
    // expects exactly one completion, so call this once per SetUp.
    manager->LoadLevel();
    Step();
    Tap(*ingameScreen, "normalMenu/startButton");
    PlayStage();
    ASSERT_EQ(levelCompletions, 1);
  }
  void FinishLevelAndWaitForTheMenu(int savedLevel = 0) {
    BuildLevels(savedLevel);
    FinishLevel();
    StepSeconds(1.0f);
    ASSERT_TRUE(MenuShown());
  }
  bool MenuShown() const { return winMenu->gameObject.ActiveInHierarchy(); }
  bool Shows(const char* path) const { return Shown(*winScreen, path); }
  std::string Money() const { return winMenu->levelCompleteMoney->text; }
  // Gives one balance per game_economy event, in the order sent; at() throws if an event lacks
  // user_money.
  std::vector<std::string> EconomyBalances() const {
    std::vector<std::string> balances;
    for (const auto& parameters : analytics.Named("game_economy")) balances.push_back(parameters.at("user_money"));
    return balances;
  }
  void WatchTheWholeAd() {
    Tap(*winScreen, "WinMenu/adMoneyRewardButton");
    ASSERT_TRUE(ads->IsShowingAd());
    StepSeconds(REWARDED_SECONDS);
    CloseAd();
  }
  int StoredCoins() const { return engine::SettingsStore::Instance().GetInt("money", -1); }
};

TEST_F(WinMenuTest, AppearsASecondAfterTheLevelWithItsNumberAndCoins) {
  BuildLevels();
  FinishLevel();
  // 7 frames leave the menu hidden and the 8th, at 1 s, shows it.
  StepSeconds(0.875f);
  EXPECT_FALSE(MenuShown());
  StepSeconds(0.125f);
  ASSERT_TRUE(MenuShown());
  const engine::RectTransform& header =
      *At(*winScreen, "WinMenu/headerTransition").GetComponent<engine::RectTransform>();
  EXPECT_GT(header.anchoredPosition.y, 1000.0f) << "the header slides in from above";
  EXPECT_EQ(winMenu->winMenuLevelNumber->text, "LEVEL 1");
  EXPECT_EQ(Money(), "+50");
  EXPECT_TRUE(Shows("WinMenu/adMoneyRewardButton"));
  EXPECT_TRUE(Shows("WinMenu/rewardPanel/levelCompleteMoney"));
  EXPECT_FALSE(Shows("WinMenu/claimRewardButton"));
  EXPECT_FALSE(Shows("WinMenu/noThanksButton")) << "no-thanks comes 2 seconds later";
  EXPECT_TRUE(ads->IsCrossPromotionShowing());
  EXPECT_EQ(winMenu->LevelCompleteRewards(),
            (std::vector<Orvanta::LevelCompleteReward>{{Orvanta::EItem::Scalpel, 50.0f}}));

  // The 0.5 s for the header and the 1.5 s below add up to the 2 s after which no-thanks comes in.
  StepSeconds(0.5f);
  EXPECT_EQ(header.anchoredPosition, engine::Vec2(0.0f));
  StepSeconds(1.5f);
  EXPECT_TRUE(Shows("WinMenu/noThanksButton"));
}

TEST_F(WinMenuTest, RewardedAdPaysThreeTimesTheCoinsIntoTheWallet) {
  FinishLevelAndWaitForTheMenu();
  WatchTheWholeAd();
  // Three times the 50 coins that MakeLevel gives as the reward.
  EXPECT_EQ(Coins(), 150);
  EXPECT_EQ(StoredCoins(), 150);
  EXPECT_EQ(Money(), "+150");
  EXPECT_TRUE(Shows("WinMenu/claimRewardButton"));
  EXPECT_FALSE(Shows("WinMenu/adMoneyRewardButton"));
  EXPECT_FALSE(Shows("WinMenu/noThanksButton"));
  EXPECT_EQ(analytics.Named("level_complete_rewarded").size(), 1u);
  EXPECT_EQ(analytics.Named("level_complete_rewarded")[0].at("level_id"), "1001");
  EXPECT_EQ(EconomyBalances(), std::vector<std::string>{"0"});  // the balance before the reward

  Tap(*winScreen, "WinMenu/claimRewardButton");
  EXPECT_EQ(metaGameLoads, 1);
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(ads->IsCrossPromotionShowing());
  EXPECT_EQ(Coins(), 150) << "claiming pays nothing more";
}

TEST_F(WinMenuTest, RewardedWithinTwoSecondsTheNoThanksButtonNeverShows) {
  FinishLevelAndWaitForTheMenu();
  WatchTheWholeAd();
  // With the ad's 2 s this is over 5 s after the menu came, well past the moment the button would
  // have appeared.
  StepSeconds(3.0f);
  EXPECT_FALSE(Shows("WinMenu/noThanksButton"));
  EXPECT_TRUE(Shows("WinMenu/claimRewardButton"));
}

TEST_F(WinMenuTest, AdClosedEarlyPaysNothingAndKeepsBothWaysOpen) {
  FinishLevelAndWaitForTheMenu();
  Tap(*winScreen, "WinMenu/adMoneyRewardButton");
  StepSeconds(REWARDED_SECONDS / 2.0f);
  CloseAd();
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(analytics.Named("game_economy").empty());
  EXPECT_TRUE(Shows("WinMenu/adMoneyRewardButton"));
  StepSeconds(2.0f);
  EXPECT_TRUE(Shows("WinMenu/noThanksButton"));
  Tap(*winScreen, "WinMenu/noThanksButton");
  EXPECT_EQ(Coins(), 50);
}

TEST_F(WinMenuTest, NoThanksPaysTheCoinsOnceAndLeavesATenthOfASecondLater) {
  // Saved before the level manager and the menus exist, so that 200 is the balance they start
  // from; 200 + 50 = 250.
  engine::SettingsStore::Instance().SetInt("money", 200);
  FinishLevelAndWaitForTheMenu();
  StepSeconds(2.0f);
  Tap(*winScreen, "WinMenu/noThanksButton");
  EXPECT_EQ(Coins(), 250);
  EXPECT_EQ(StoredCoins(), 250);
  // Here the event carries the balance after the payment, whereas the rewarded ad sends the one
  // before it.
  EXPECT_EQ(EconomyBalances(), std::vector<std::string>{"250"});
  const std::vector<std::string> names = analytics.Names();
  // The index below needs at least two names; with fewer, size() - 2 would wrap round.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "game_economy");
  EXPECT_EQ(names.back(), "no_thanks_button_click");
  EXPECT_EQ(ads->ShowingKind(), engine::OfflineAds::EKind::Interstitial) << "the level-end interstitial";
  EXPECT_EQ(metaGameLoads, 0);
  EXPECT_TRUE(MenuShown());
  Step();  // 0.125 s
  EXPECT_EQ(metaGameLoads, 1);
  EXPECT_FALSE(MenuShown());
}

TEST_F(WinMenuTest, ASecondTapOnNoThanksBeforeTheMenuLeavesDoesNotPayAgain) {
  ads->settings.fill = 0.0f;  // no interstitial covers the menu
  FinishLevelAndWaitForTheMenu();
  StepSeconds(2.0f);
  // Waits before the frames are shortened; TapAt is used below because Tap might spend further
  // frames waiting.
  WaitUntilSettled(At(*winScreen, "WinMenu/noThanksButton"));
  world->fixedDelta = 0.02f;  // frames short enough for two taps within 0.1 s
  const engine::Vec2 button = CentreOf(At(*winScreen, "WinMenu/noThanksButton"));
  // Two taps are 4 frames of 0.02 s, 0.08 s in all, so the second lands before the menu leaves at
  // 0.1 s.
  TapAt(button);
  TapAt(button);
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(analytics.Named("no_thanks_button_click").size(), 1u);
  // 0.2 s at the short frame; StepSeconds would still divide by 0.125.
  Step(10);
  EXPECT_EQ(metaGameLoads, 1);
}

TEST_F(WinMenuTest, PaysTheFallbackCoinsBeyondTheCoinTable) {
  // Past the level list the coins are 1000 a level; the triple reward is three times that.
  FinishLevelAndWaitForTheMenu(40);
  EXPECT_EQ(winMenu->winMenuLevelNumber->text, "LEVEL 41");
  EXPECT_EQ(Money(), "+1000");
  WatchTheWholeAd();
  EXPECT_EQ(Coins(), 3000);
}

TEST_F(WinMenuTest, RateUsPopupComesFirstOnTheThirdLevelInGroupBOnly) {
  struct Case {
    const char* group;
    int savedLevel;
    bool popup;
  };
  // Indexes 1 and 3 are the neighbours of the third level: the popup must neither come early nor
  // come back.
  const Case cases[] = {{"1", 2, true}, {"0", 2, false}, {"", 2, false}, {"1", 1, false}, {"1", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("group '") + c.group + "' level index " + std::to_string(c.savedLevel));
    TearDown();
    SetUp();
    analytics.groups["rate_us"] = c.group;
    BuildLevels(c.savedLevel);
    FinishLevel();
    EXPECT_EQ(Shows("rateUsPanel"), c.popup);
    StepSeconds(1.0f);
    EXPECT_EQ(MenuShown(), !c.popup) << "the popup holds the menu back";
  }
}

TEST_F(WinMenuTest, RateUsAnswerIsStoredAndTheMenuFollows) {
  struct Case {
    const char* button;
    int stored;
    bool storeOpened;
  };
  // The yes button and stars 4 and 5 have the same effect: 1 is stored and one page opens. The no
  // button stores 0 and opens none.
  const Case cases[] = {{"rateUsPanel/Card/rateYesButton", 1, true},
                        {"rateUsPanel/Card/Stars/rateStar4Button", 1, true},
                        {"rateUsPanel/Card/Stars/rateStar5Button", 1, true},
                        {"rateUsPanel/Card/rateNoButton", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TearDown();
    SetUp();
    analytics.groups["rate_us"] = "1";
    BuildLevels(2);
    FinishLevel();
    ASSERT_TRUE(Shows("rateUsPanel"));
    Tap(*winScreen, c.button);
    EXPECT_FALSE(Shows("rateUsPanel"));
    // A result of -1 would mean that no answer was stored, which a default of 0 would hide in the
    // last case.
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt("RateUs", -1), c.stored);
    const engine::Application& application = world->Service<engine::Application>();
    EXPECT_EQ(application.OpenedWebAddresses().size(), c.storeOpened ? 1u : 0u);
    if (c.storeOpened) {
      // Searching backwards from position 0 can match at the start alone, so 0 means that the
      // address begins with https.
      EXPECT_EQ(application.OpenedWebAddresses()[0].rfind("https://", 0), 0u);
    }
    // Two frames, since one, 0.125 s, would fall short of the 0.2 s.
    StepSeconds(0.25f);
    EXPECT_TRUE(MenuShown()) << "0.2 s after the answer";
    EXPECT_EQ(winMenu->winMenuLevelNumber->text, "LEVEL 3");
  }
}

TEST_F(WinMenuTest, HiddenAgainWhenTheNextLevelLoads) {
  FinishLevelAndWaitForTheMenu();
  // No button is tapped: the load by itself must hide the menu.
  manager->LoadLevel();
  Step();
  EXPECT_FALSE(MenuShown());
}

}  // namespace

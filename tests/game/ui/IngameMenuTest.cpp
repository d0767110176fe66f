/*
 * Drives the in-game menu with taps and stepped frames and checks what it shows from a level's
 * load to its start, skip, return to the hospital or completion. The tests build a scene of three
 * levels around a saved level index, then compare the screen's objects with the manager's state,
 * the analytics events and the stored progress. An ordinary level starts from its start button, a
 * VIP one after a rewarded ad watched to its end and closed. Delayed buttons, slides and fades are
 * read at chosen moments between calls to StepSeconds.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/UiWorld.h"

namespace {

using Orvanta::EOperationType;
using State = Orvanta::LevelManager::EState;

class IngameMenuTest : public UiWorld {
 protected:
  // An ordinary level of one stage, then a VIP customer, then an ordinary level of two stages.
  void BuildLevels(int savedLevel = 0) {
    // The order matters to tests that pass a saved index: 0 gives Level1, 1 the VIP Level2 and 2
    // Level3. Level1 has a single stage, so one PlayStage completes it.
    BuildScene({MakeLevel("Level1", {EOperationType::Slice}), MakeLevel("Level2", {EOperationType::Stitch}, true),
                MakeLevel("Level3", {EOperationType::Slice, EOperationType::Stitch})},
               savedLevel, INGAME);
  }
  void LoadVipLevel() {
    BuildLevels(1);
    manager->LoadLevel();
    Step();
  }
  bool MenuShown() const { return ingameScreen->ActiveSelf(); }
  std::string LastLevelId(const std::string& event) const {
    // Takes the newest event of that name. The fallback keeps back() off an empty list, where it
    // is undefined, and gives a failed comparison a readable value.
    const auto events = analytics.Named(event);
    return events.empty() ? "none" : events.back().at("level_id");
  }
};

TEST_F(IngameMenuTest, StaysHiddenUntilALevelLoads) {
  BuildLevels();
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(Shown(*ingameScreen, "adNotAvailable"));
}

TEST_F(IngameMenuTest, LoadedLevelWaitsBehindItsStartMenuUntilATapStartsIt) {
  BuildLevels();
  manager->LoadLevel();
  Step();
  ASSERT_TRUE(MenuShown());
  EXPECT_EQ(LevelNumberText(), "LEVEL 1");
  EXPECT_TRUE(Shown(*ingameScreen, "normalMenu/startButton"));
  EXPECT_FALSE(Shown(*ingameScreen, "vipMenu"));
  EXPECT_TRUE(Shown(*ingameScreen, "levelIndicator"));

  StepSeconds(3.0f);
  EXPECT_EQ(manager->GetLevelState(), State::Ready) << "the level waits for the player";

  Tap(*ingameScreen, "normalMenu/startButton");
  EXPECT_EQ(manager->GetLevelState(), State::Start);
  EXPECT_FALSE(Shown(*ingameScreen, "normalMenu/startButton"));
  EXPECT_FALSE(Shown(*ingameScreen, "homeTab/backToMetaGameButton")) << "the way back is only open before the start";
  EXPECT_TRUE(Shown(*ingameScreen, "levelIndicator"));
  EXPECT_TRUE(MenuShown()) << "the level's indicator stays over the table";
}

TEST_F(IngameMenuTest, ShowsTheOneBasedLevelNumberOrTheVipTitle) {
  struct Case {
    int savedLevel;
    const char* title;
    bool vipPanel;
  };
  // The number is the saved index plus one, so 0 gives LEVEL 1 and 2 gives LEVEL 3. Index 3 lies
  // past the last of the three levels, yet the count goes on to LEVEL 4 with the normal panel.
  // Index 1 is the VIP level, whose title has no number.
  const Case cases[] = {{0, "LEVEL 1", false}, {1, "VIP LEVEL", true}, {2, "LEVEL 3", false}, {3, "LEVEL 4", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedLevel);
    // The framework runs SetUp before the body and TearDown after it, so each round tears down
    // first and sets up again. The calls stay paired and no case inherits the scene of the one
    // before.
    TearDown();
    SetUp();
    BuildLevels(c.savedLevel);
    manager->LoadLevel();
    Step();
    EXPECT_EQ(LevelNumberText(), c.title);
    EXPECT_EQ(Shown(*ingameScreen, "vipMenu"), c.vipPanel);
    EXPECT_EQ(Shown(*ingameScreen, "normalMenu"), !c.vipPanel);
    EXPECT_EQ(Shown(*ingameScreen, "levelIndicator"), !c.vipPanel);
  }
}

TEST_F(IngameMenuTest, VipPanelOffersTheLevelsCoins) {
  LoadVipLevel();
  EXPECT_EQ(ingameMenu->vipBonusRewardValueText->text, "+65");  // the coins of level index 1
  EXPECT_TRUE(ingameMenu->IsVIPLevel());
  EXPECT_TRUE(Shown(*ingameScreen, "vipMenu/adVipButton"));
  EXPECT_FALSE(Shown(*ingameScreen, "normalMenu/startButton")) << "a VIP customer has no plain start";
}

TEST_F(IngameMenuTest, VipHeaderDropsInFromAboveTheScreen) {
  BuildLevels(1);
  manager->LoadLevel();
  // No Step comes between the load and the first check, so the header is caught at its start
  // height of 2000. A second later it rests at 860.
  const engine::RectTransform& header = *At(*ingameScreen, "vipMenu/headerArea/header").GetComponent<engine::RectTransform>();
  EXPECT_EQ(header.anchoredPosition, engine::Vec2(0.0f, 2000.0f));
  StepSeconds(1.0f);
  EXPECT_EQ(header.anchoredPosition, engine::Vec2(0.0f, 860.0f));
}

TEST_F(IngameMenuTest, VipSkipButtonShowsTwoSecondsAfterTheLoad) {
  LoadVipLevel();
  // With the one frame stepped by LoadVipLevel this is still short of two seconds. The next
  // quarter brings the total to two seconds and a frame.
  StepSeconds(1.75f);
  EXPECT_FALSE(Shown(*ingameScreen, "vipMenu/skipVipButton"));
  StepSeconds(0.25f);
  EXPECT_TRUE(Shown(*ingameScreen, "vipMenu/skipVipButton"));
}

TEST_F(IngameMenuTest, VipLevelStartsOnlyAfterTheWholeRewardedAd) {
  LoadVipLevel();
  Tap(*ingameScreen, "vipMenu/adVipButton");
  ASSERT_TRUE(ads->IsShowingAd());
  EXPECT_EQ(LastLevelId("vipcustomer_rewarded_button_click"), "2001");

  StepSeconds(REWARDED_SECONDS / 2.0f);
  CloseAd();  // skipped half way: no reward
  EXPECT_FALSE(ads->IsShowingAd());
  EXPECT_EQ(manager->GetLevelState(), State::Ready);
  EXPECT_TRUE(Shown(*ingameScreen, "vipMenu/adVipButton")) << "the menu stays as it was";
  EXPECT_TRUE(Shown(*ingameScreen, "vipMenu"));

  Tap(*ingameScreen, "vipMenu/adVipButton");
  ASSERT_TRUE(ads->IsShowingAd());
  StepSeconds(REWARDED_SECONDS);
  EXPECT_EQ(manager->GetLevelState(), State::Ready) << "nothing starts before the ad is closed";
  CloseAd();
  EXPECT_EQ(manager->GetLevelState(), State::Start);
  EXPECT_FALSE(Shown(*ingameScreen, "vipMenu"));
  EXPECT_TRUE(Shown(*ingameScreen, "levelIndicator"));
  EXPECT_EQ(analytics.Named("vipcustomer_rewarded_button_click").size(), 2u);
}

TEST_F(IngameMenuTest, StartedThroughTheAdBeforeTwoSecondsTheSkipNeverShows) {
  LoadVipLevel();
  Tap(*ingameScreen, "vipMenu/adVipButton");
  StepSeconds(REWARDED_SECONDS);
  CloseAd();
  ASSERT_EQ(manager->GetLevelState(), State::Start);
  StepSeconds(3.0f);
  // Reads the button's own flag. Its parent vipMenu is hidden once the level starts, so a check
  // through the hierarchy would pass even if a late timer had switched the button on.
  EXPECT_FALSE(At(*ingameScreen, "vipMenu/skipVipButton").ActiveSelf());
}

TEST_F(IngameMenuTest, WithoutARewardedAdTheNoticeFadesInAndOutOverOneAndAHalfSeconds) {
  ads->settings.fill = 0.0f;  // the network never finds an ad
  LoadVipLevel();
  const engine::Text& notice = *ingameMenu->adNotAvailable;
  Tap(*ingameScreen, "vipMenu/adVipButton");
  EXPECT_FALSE(ads->IsShowingAd());
  EXPECT_TRUE(notice.gameObject.ActiveInHierarchy()) << "the player is told why nothing happens";
  EXPECT_EQ(analytics.Named("vipcustomer_rewarded_button_click").size(), 1u);

  // The three waits read the notice about 0.5, 1.25 and 1.75 seconds after the tap: near full
  // strength, still active, then switched off with its alpha back at 0.
  StepSeconds(0.5f);
  EXPECT_NEAR(notice.color.a, 1.0f, 0.2f);
  EXPECT_TRUE(notice.gameObject.ActiveInHierarchy());
  StepSeconds(0.75f);
  EXPECT_TRUE(notice.gameObject.ActiveInHierarchy());
  StepSeconds(0.5f);
  EXPECT_FALSE(notice.gameObject.ActiveInHierarchy());
  EXPECT_FLOAT_EQ(notice.color.a, 0.0f);
  EXPECT_EQ(manager->GetLevelState(), State::Ready);
}

TEST_F(IngameMenuTest, ASecondTapWithoutAnAdRestartsTheNotice) {
  ads->settings.fill = 0.0f;
  LoadVipLevel();
  const engine::Text& notice = *ingameMenu->adNotAvailable;
  Tap(*ingameScreen, "vipMenu/adVipButton");
  // The second tap comes one second into the first notice. At the next check two seconds have
  // passed since the first tap, beyond its 1.5, but only one since the second, so a leftover fade
  // would show here as a hidden notice. Another 0.75 makes 1.75 and ends the second notice too.
  StepSeconds(1.0f);
  Tap(*ingameScreen, "vipMenu/adVipButton");
  StepSeconds(1.0f);
  EXPECT_TRUE(notice.gameObject.ActiveInHierarchy()) << "the first fade must not hide the second notice";
  EXPECT_GT(notice.color.a, 0.5f);
  StepSeconds(0.75f);
  EXPECT_FALSE(notice.gameObject.ActiveInHierarchy());
}

TEST_F(IngameMenuTest, SkippingAVipShowsTheNextLevelsMenuAtOnceAndCountsTheSkippedLevel) {
  LoadVipLevel();
  StepSeconds(2.0f);
  Tap(*ingameScreen, "vipMenu/skipVipButton");
  EXPECT_EQ(manager->GetLevelId(), 2);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("LastPlayedLevel", -1), 2);
  EXPECT_EQ(levelCompletions, 0) << "a skip is no completion";
  EXPECT_EQ(Coins(), 0) << "and pays nothing";
  EXPECT_EQ(manager->GetLevelState(), State::Ready);
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(LevelNumberText(), "LEVEL 3");
  EXPECT_TRUE(Shown(*ingameScreen, "normalMenu/startButton"));
  EXPECT_FALSE(Shown(*ingameScreen, "vipMenu"));
  EXPECT_EQ(LastLevelId("skip_vipcustomer_click"), "3001") << "the id of the level that replaces the customer";
}

TEST_F(IngameMenuTest, BackButtonSlidesInAndReturnsToTheHospital) {
  BuildLevels();
  manager->LoadLevel();
  const engine::RectTransform& back = *At(*ingameScreen, "homeTab/backToMetaGameButton").GetComponent<engine::RectTransform>();
  Step();
  EXPECT_LT(back.anchoredPosition.x, -100.0f) << "it starts off screen";
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(back.anchoredPosition.x, -9.5f);

  Tap(*ingameScreen, "homeTab/backToMetaGameButton");
  EXPECT_EQ(metaGameLoads, 1);
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(LastLevelId("return_meta_button_click"), "1001");
  EXPECT_EQ(manager->GetLevelState(), State::Ready) << "the level waits for the next press of play";

  manager->LoadLevel();  // play again: the same patient waits behind the same menu
  Step();
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(LevelNumberText(), "LEVEL 1");
}

TEST_F(IngameMenuTest, HidesWhenTheLevelCompletes) {
  BuildLevels();
  manager->LoadLevel();
  Step();
  Tap(*ingameScreen, "normalMenu/startButton");
  PlayStage();
  EXPECT_EQ(levelCompletions, 1);
  EXPECT_FALSE(MenuShown());
  // Completing Level1 moves the progress on to Level2, a VIP level, but the menu must not answer
  // for that one before it is loaded.
  EXPECT_FALSE(ingameMenu->IsVIPLevel());
}

}  // namespace

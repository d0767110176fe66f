/*
 * Drives the hospital's upgrade buttons with simulated taps and checks their look, the coin
 * balance, the stored levels, the sounds and the analytics events. A test builds the screen with
 * BuildWithButtons, taps a button by its kind, then runs frames of 0.125 s until the bought piece
 * has settled and the buttons are back in place. The look depends on the balance, the free upgrade
 * group and the static LastUpgradeType, which outlives a single button, so the fixture's SetUp and
 * TearDown have to run around each scenario.
 */
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/game/hospital/UpgradeButtonWorld.h"

using namespace Orvanta;
using namespace Orvanta::Hospital;

namespace {

// The saved level goes in before the hospital is built, since a launch without progress would load
// level one on the first frame and hide the buttons. The 14 frames of SettleUpgrade last 1.75 s: a
// piece settles in the tenth frame, at 1.25 s, and the other four leave 0.5 s for the slide back.
class UpgradeButtonTest : public UpgradeButtonWorld {
 protected:
  void SetUp() override {
    UpgradeButtonWorld::SetUp();
    SavedLevel(1);  // the hospital shows: level 1 is done
  }
  // Frames for a bought piece without entrances to settle and the buttons to slide back.
  void SettleUpgrade() { Step(14); }
};

// One station button serves all the rows. Each row sets the three inputs first and then calls
// UpdateButtonUI, which works out the look from them. The station stays at level 0, so its price
// is 100 throughout and 99 coins are just too few.
TEST_F(UpgradeButtonTest, TheLookFollowsTheBalanceTheFreeUpgradeGroupAndTheKindLastBought) {
  struct Case {
    const char* group;
    UpgradeType lastBought;
    int coins;
    ELook look;
  };
  // Being able to pay wins over a free offer: in group 1 the button is Free at 99 coins but
  // Affordable at 100.
  const Case cases[] = {
      {"0", UpgradeType::None, 100, ELook::Affordable},  // exactly the price
      {"0", UpgradeType::None, 5000, ELook::Affordable},  {"0", UpgradeType::None, 99, ELook::Unaffordable},
      {"0", UpgradeType::Decor, 99, ELook::Unaffordable},  // another kind was bought last
      {"0", UpgradeType::Station, 99, ELook::Free},        // group A: only the kind just bought
      {"1", UpgradeType::None, 99, ELook::Free},           // group B: every button it cannot pay
      {"1", UpgradeType::None, 100, ELook::Affordable},
  };
  BuildWithButtons(0);
  UpgradeButton& station = ButtonOf(UpgradeType::Station);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("group ") + c.group + ", last " + ToString(c.lastBought) + ", coins " +
                 std::to_string(c.coins));
    analytics.groups["free_upgrade"] = c.group;
    UpgradeButton::LastUpgradeType = c.lastBought;
    MoneyController::SetCoins(c.coins);
    station.UpdateButtonUI();
    EXPECT_EQ(station.Look(), c.look);
    EXPECT_EQ(station.IsRewarded(), c.look == ELook::Free);
    EXPECT_EQ(station._levelText->text, "LVL \n1");
    EXPECT_EQ(station._priceText->text, "100");
    EXPECT_EQ(Visible(station._coinPanel), c.look != ELook::Free);
    EXPECT_EQ(Visible(station._freePanel), c.look == ELook::Free);
    EXPECT_EQ(Visible(station._upgradeTutorial), c.look == ELook::Affordable) << "the hint only over what it can buy";
    EXPECT_EQ(SpriteOf(UpgradeType::Station), c.look == ELook::Unaffordable ? disabled.get() : active.get());
  }
}

TEST_F(UpgradeButtonTest, BuyingWithCoinsTakesThePriceAndThenOffersTheSameKindFreeInGroupA) {
  // 120 coins pay the 100 for the station and leave 20, which covers neither the decor at 50 nor
  // the second station piece at 250. The two buttons then differ only because the station was the
  // kind just bought.
  BuildWithButtons(120);
  EXPECT_EQ(ButtonOf(UpgradeType::Decor)._priceText->text, "50");

  TapButton(UpgradeType::Station);
  EXPECT_EQ(Coins(), 20);
  EXPECT_EQ(controller->userUpgradeData.GetUpgradeLevel(UpgradeType::Station), 1);
  // Checked before SettleUpgrade, so the purchase has to be stored at the tap and not when the
  // piece has settled. The station is upgrade_1 and the decor upgrade_2.
  EXPECT_EQ(StoredHospital(), R"({"upgrade_1":1,"upgrade_2":0,"upgrade_3":0})");
  EXPECT_TRUE(CuePlaying(AudioType::UpgradeButton));
  const auto events = analytics.Named("station_upgrade_button_click");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("level_id"), "2001") << "the next level to play";
  EXPECT_EQ(events[0].at("rewarded"), "false");
  EXPECT_EQ(events[0].at("upgrade_level"), "1");

  SettleUpgrade();
  EXPECT_EQ(ButtonOf(UpgradeType::Station).Look(), ELook::Free);
  EXPECT_EQ(ButtonOf(UpgradeType::Station)._priceText->text, "250");
  EXPECT_EQ(ButtonOf(UpgradeType::Decor).Look(), ELook::Unaffordable);
  EXPECT_EQ(SpriteOf(UpgradeType::Decor), disabled.get());
}

TEST_F(UpgradeButtonTest, AnUpgradeTheCoinsCannotCoverIsRefusedWithNothingChangedAndTheNoticeRises) {
  // One coin short of the station's first price of 100.
  BuildWithButtons(99);
  TapButton(UpgradeType::Station);
  EXPECT_EQ(Coins(), 99);
  EXPECT_EQ(controller->userUpgradeData.GetUpgradeLevel(UpgradeType::Station), 0);
  EXPECT_EQ(StoredHospital(), "<absent>");
  EXPECT_TRUE(analytics.Named("station_upgrade_button_click").empty());
  EXPECT_TRUE(CuePlaying(AudioType::DeactiveUpgradeButton));
  EXPECT_FALSE(CuePlaying(AudioType::UpgradeButton));
  EXPECT_TRUE(play->gameObject.ActiveSelf()) << "no piece comes in";

  EXPECT_FLOAT_EQ(noticeText->color.a, 1.0f);
  Step(8);  // one second: rising, half faded
  EXPECT_GT(noticeRect->anchoredPosition.y, NOTICE_Y + 20.0f);
  EXPECT_LT(noticeText->color.a, 0.8f);
  TapButton(UpgradeType::Station);  // a second tap starts the notice again from the beginning
  EXPECT_LT(noticeRect->anchoredPosition.y, NOTICE_Y + 20.0f);
  EXPECT_FLOAT_EQ(noticeText->color.a, 1.0f);
  // 24 frames are 3 s, enough for the restarted notice to finish its rise of 120 and fade out
  // completely.
  Step(24);
  EXPECT_NEAR(noticeRect->anchoredPosition.y, NOTICE_Y + 120.0f, 1e-3f);
  EXPECT_NEAR(noticeText->color.a, 0.0f, 1e-3f);
}

TEST_F(UpgradeButtonTest, AtTheLastPieceTheButtonShowsMaxAndATapOnlyPlaysTheRefusal) {
  StoredHospital(R"({"upgrade_1":0,"upgrade_2":1,"upgrade_3":0})");  // decor 1 and furniture 0 are the last
  // With 1000 coins the balance cannot be the reason for a refusal; what stops these two kinds is
  // that they have no next piece.
  BuildWithButtons(1000);
  for (const UpgradeType kind : {UpgradeType::Decor, UpgradeType::Furniture}) {
    SCOPED_TRACE(ToString(kind));
    UpgradeButton& button = ButtonOf(kind);
    EXPECT_EQ(button.Look(), ELook::Max);
    EXPECT_EQ(button._priceText->text, "MAX LVL");
    EXPECT_FALSE(button._coinPanel->FindChild("Coin")->GetComponent<engine::Image>()->Enabled());
    // The price text is built at (170, 38) from the left edge, beside the coin. With the coin
    // switched off it is centred instead, which takes both the anchor at 0.5 and an x of 0.
    EXPECT_EQ(button._priceText->GetRectTransform()->anchorMin, engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(button._priceText->GetRectTransform()->anchoredPosition, engine::Vec2(0.0f, 38.0f));
    EXPECT_FALSE(Visible(button._upgradeTutorial));
    EXPECT_FALSE(Visible(button._freePanel));
    EXPECT_EQ(SpriteOf(kind), disabled.get());
  }
  TapButton(UpgradeType::Decor);
  EXPECT_TRUE(CuePlaying(AudioType::DeactiveUpgradeButton));
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(StoredHospital(), R"({"upgrade_1":0,"upgrade_2":1,"upgrade_3":0})");
  EXPECT_EQ(ButtonOf(UpgradeType::Station).Look(), ELook::Affordable);
}

TEST_F(UpgradeButtonTest, WhileAPieceComesInEveryButtonSlidesAwayAndIgnoresTaps) {
  BuildWithButtons(1000);
  const engine::Vec2 home = Centre(UpgradeType::Decor);
  TapButton(UpgradeType::Station);
  Step(2);  // 0.3 s of sliding
  // The slide takes the button from y 200 to y -500, below the bottom edge of the screen.
  EXPECT_EQ(Centre(UpgradeType::Decor), home - engine::Vec2(0.0f, 700.0f));
  EXPECT_FALSE(ButtonOf(UpgradeType::Decor).gameObject.GetComponent<engine::Button>()->Enabled());
  EXPECT_FALSE(ButtonOf(UpgradeType::Station).gameObject.GetComponent<engine::Button>()->Enabled());
  EXPECT_EQ(Coins(), 900);

  SettleUpgrade();
  EXPECT_EQ(Centre(UpgradeType::Decor), home);
  EXPECT_TRUE(ButtonOf(UpgradeType::Decor).gameObject.GetComponent<engine::Button>()->Enabled());
  // TapButton aims at the button's current position, so this tap has to wait until the decor
  // button is home again.
  TapButton(UpgradeType::Decor);
  EXPECT_EQ(controller->userUpgradeData.GetUpgradeLevel(UpgradeType::Decor), 1);
  EXPECT_EQ(Coins(), 850);
}

TEST_F(UpgradeButtonTest, AFreeOfferGivesTheUpgradeForAWatchedAdAndIsWithdrawnForOneClosedEarly) {
  struct Case {
    const char* name;
    bool watched;
    int stationLevel;
    ELook after;
  };
  // Both rows buy station 1 with coins first, going from 120 to 20. The watched ad then adds level
  // 2, while the closed one leaves level 1 with 20 coins against a price of 250.
  const Case cases[] = {{"watched", true, 2, ELook::Max},                  // station 2 is the last piece
                        {"closed early", false, 1, ELook::Unaffordable}};  // the offer is gone in group A
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already called SetUp for the first row. The second row needs a world
    // of its own, or it would start from the levels the first one bought.
    if (&c != cases) {
      TearDown();
      SetUp();
      SavedLevel(1);
    }
    analytics.events.clear();
    BuildWithButtons(120);
    TapButton(UpgradeType::Station);
    SettleUpgrade();
    ASSERT_EQ(ButtonOf(UpgradeType::Station).Look(), ELook::Free);

    TapButton(UpgradeType::Station);
    EXPECT_TRUE(CuePlaying(AudioType::x3RewardedButton));
    ASSERT_TRUE(ads->IsShowingAd());
    // Ten frames are 1.25 s, past AD_SECONDS; without them the ad is closed before it pays.
    if (c.watched) Step(10);  // past the ad's second
    CloseAd();
    EXPECT_FALSE(ads->IsShowingAd());
    EXPECT_EQ(controller->userUpgradeData.GetUpgradeLevel(UpgradeType::Station), c.stationLevel);
    EXPECT_EQ(Coins(), 20) << "a free upgrade costs no coins";
    // The offer is used up whichever way the ad ends. If the kind were still remembered after an
    // early close, group A would go on showing the station as Free.
    EXPECT_EQ(UpgradeButton::LastUpgradeType, UpgradeType::None);
    const auto events = analytics.Named("station_upgrade_button_click");
    // The coin purchase accounts for one event; only a watched ad adds a second.
    ASSERT_EQ(events.size(), c.watched ? 2u : 1u);
    if (c.watched) {
      EXPECT_EQ(events[1].at("rewarded"), "true");
      EXPECT_EQ(events[1].at("upgrade_level"), "2");
    }
    SettleUpgrade();
    EXPECT_EQ(ButtonOf(UpgradeType::Station).Look(), c.after);
  }
}

}  // namespace

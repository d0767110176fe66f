/*
 * Checks the coin label: how a balance is written, that it counts up to a new value over half a
 * second, and that the count holds off while a full-screen ad is up. The two counting tests raise
 * the money event directly with a made-up total, and build just a panel and its text in a world of
 * 0.1 s frames.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/level/MoneyController.h"
#include "game/ui/UserCoinPanel.h"

namespace {

using Orvanta::UI::UserCoinPanel;

TEST(UserCoinPanelTest, BalanceIsGroupedInThreesWithDots) {
  // The dots are placed from the right, so 1976 splits after its first digit; the minus sign does
  // not count as a digit, so -1500 gives -1.500.
  const struct {
    int coins;
    const char* shown;
  } cases[] = {{0, "0"}, {950, "950"}, {1976, "1.976"}, {100000, "100.000"}, {1234567, "1.234.567"}, {-1500, "-1.500"}};
  for (const auto& c : cases) EXPECT_EQ(UserCoinPanel::Format(c.coins), c.shown) << c.coins;
}

TEST(UserCoinPanelTest, CountsUpToANewBalanceInHalfASecond) {
  engine::World world;
  world.fixedDelta = 0.1f;
  engine::SceneObject& panelObject = world.CreateObject("UserCoinPanel");
  engine::Text& text = world.CreateObject("_coinText", &panelObject).AddComponent<engine::Text>();
  UserCoinPanel& panel = panelObject.AddComponent<UserCoinPanel>();
  panel._coinText = text;
  world.Step();
  Orvanta::MoneyController::OnMoneyUpdated.Raise(2000);
  // 0.2 s in, the count is under way; with the 5 frames below it has had 0.7 s, past the half
  // second.
  world.Run(2);
  const std::string midway = text.text;
  EXPECT_NE(midway, "2.000");
  world.Run(5);
  EXPECT_EQ(text.text, "2.000");
}

// The win menu pays its coins just before the interstitial of its no-thanks button goes up, and a
// rewarded ad may pay before it closes: either way the count must run where the player sees it.
TEST(UserCoinPanelTest, TheCountWaitsForAFullScreenAdToClose) {
  const struct {
    const char* name;
    bool paidBeforeTheAd;
  } cases[] = {{"paid while the ad is up", false}, {"paid just before the ad goes up", true}};
  for (const auto& c : cases) {
    AdManager::Reset();
    engine::World world;
    world.fixedDelta = 0.1f;
    engine::OfflineAds& ads = world.Service<engine::OfflineAds>();
    ads.settings.readyDelaySeconds = 0.0f;
    ads.settings.interstitialCloseSeconds = 1.0f;
    engine::Publisher::SetAds(&ads);
    engine::SceneObject& panelObject = world.CreateObject("UserCoinPanel");
    engine::Text& text = world.CreateObject("_coinText", &panelObject).AddComponent<engine::Text>();
    panelObject.AddComponent<UserCoinPanel>()._coinText = text;
    world.Run(2);
    const std::string before = text.text;

    if (c.paidBeforeTheAd) Orvanta::MoneyController::OnMoneyUpdated.Raise(2000);
    ASSERT_TRUE(AdManager::DisplayInterstitial(1, 1, AdManager::LEVEL_COMPLETE_INTERSTITIAL)) << c.name;
    if (!c.paidBeforeTheAd) Orvanta::MoneyController::OnMoneyUpdated.Raise(2000);
    // 2 s is longer than both the half-second count and the 1 s set for closing the ad, so an
    // unchanged label shows that the count waits.
    world.Run(20);
    EXPECT_EQ(text.text, before) << c.name << ": nothing counts behind the ad";

    world.input.PushKeyDown(engine::EKey::Escape);  // closes the ad as its close button does
    world.Run(2);
    ASSERT_FALSE(ads.IsShowingAd()) << c.name;
    EXPECT_NE(text.text, before) << c.name << ": the count starts as the ad closes";
    EXPECT_NE(text.text, "2.000") << c.name << ": and is seen counting";
    // After the 2 frames above, at most 0.2 s of the count has run; 6 more complete it.
    world.Run(6);
    EXPECT_EQ(text.text, "2.000") << c.name;
    // The ads object belongs to this pass's world, so the publisher lets go of it before the world
    // ends.
    engine::Publisher::SetAds(nullptr);
  }
  AdManager::Reset();
}

}  // namespace

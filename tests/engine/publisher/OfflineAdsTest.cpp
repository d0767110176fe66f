/*
 * Drives the offline ad service inside a simulated World and checks what its callers see: when ads
 * are available, which callbacks arrive and in what order, what the overlay, banner and
 * cross-promotion panel show, and which settings are refused. The usual path is to wait until ads
 * are ready, show one, step the world for some seconds, tap the close button and compare the
 * recorded callback strings. A show made before ads are ready puts up no overlay and ends at once,
 * so tests that tap the close button have to get past readiness first. The rig is kept apart from
 * the test fixture so that table-driven tests can build a new one for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Taps.h"

namespace engine {
namespace {

// A world stepping a tenth of a second a frame, with ads ready after one second, interstitials
// closable after two and rewarded ads paying after five.
struct AdsRig {
  // Waits are turned into whole steps of this length, so 2.0 seconds is 20 frames. Checks near a
  // limit leave at least a frame of slack, because sums of 0.1 are not exact in floating point.
  static constexpr float DT = 0.1f;

  World world;
  // Refers into `world`, so `world` has to be declared above it: members are initialised in
  // declaration order.
  OfflineAds& ads = world.Service<OfflineAds>();
  std::vector<std::string> calls;  // "reward true", "reward false", "closed" in the order they came

  // The settings are written into the live service before the first step, so the one-second delay
  // is in force from the first frame.
  AdsRig() {
    world.fixedDelta = DT;
    ads.settings.readyDelaySeconds = 1.0f;
    ads.settings.interstitialCloseSeconds = 2.0f;
    ads.settings.rewardedSeconds = 5.0f;
    ads.settings.retrySeconds = 3.0f;
  }

  // Rounds instead of truncating, so that a quotient landing just under a whole number does not
  // lose a frame: 4.7 / 0.1 has to give 47 steps.
  void RunSeconds(float seconds) { world.Run(static_cast<int>(std::lround(seconds / DT))); }
  // Runs exactly the configured delay, ten frames here, on a rig that has not been stepped yet. It
  // reads the setting, so a test may change the delay first.
  void BecomeReady() {
    RunSeconds(ads.settings.readyDelaySeconds);
    EXPECT_TRUE(ads.IsReady());
  }

  // The callbacks capture the rig by pointer, so the rig has to stay alive and in place for as
  // long as an ad may still call them.
  IAds::RewardCallback OnReward() {
    return [this](bool rewarded) { calls.push_back(rewarded ? "reward true" : "reward false"); };
  }
  IAds::ClosedCallback OnClosed() {
    return [this] { calls.push_back("closed"); };
  }

  static Vec2 CentreOf(const SceneObject& object) { return support::CentreOf(object); }
  void Tap(Vec2 point) { support::Tap(world, point); }
  // Needs an ad to have been shown already, since the overlay is dereferenced to find its button.
  void TapClose() { Tap(CentreOf(ads.Overlay()->CloseButton()->gameObject)); }
};

// Public inheritance lets test bodies use the rig's members by name, while lambdas written for a
// separate `AdsRig&` use the same helpers. GoogleTest builds a fixture per test, so no world is
// carried over.
class OfflineAdsTest : public ::testing::Test, public AdsRig {};

TEST_F(OfflineAdsTest, AdsBecomeAvailableOnlyOnceTheReadinessDelayHasPassed) {
  int readyRaised = 0;
  ads.onReady.Add([&] { ++readyRaised; });

  RunSeconds(0.5f);
  EXPECT_FALSE(ads.IsReady());
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedAvailable());
  EXPECT_EQ(readyRaised, 0);

  // Five frames before and five now make up the one-second delay, so the event and both kinds of
  // ad have to arrive by the tenth frame.
  RunSeconds(0.5f);
  EXPECT_TRUE(ads.IsReady());
  EXPECT_TRUE(ads.IsInterstitialAvailable());
  EXPECT_TRUE(ads.IsRewardedAvailable());
  EXPECT_EQ(readyRaised, 1);

  RunSeconds(3.0f);
  EXPECT_EQ(readyRaised, 1) << "the ready event comes once";
}

TEST_F(OfflineAdsTest, WithFillOffNothingIsEverAvailableAndShowsEndAtOnce) {
  ads.settings.fill = 0.0f;
  BecomeReady();
  // Three retry periods, nine seconds in all, give the service time to load again; with a fill of
  // zero the retries must fail too. Being ready therefore does not mean that an ad is available.
  RunSeconds(ads.settings.retrySeconds * 3.0f);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedAvailable());

  // The world is not stepped between a show and its check, so the callbacks have to run inside the
  // show call itself.
  ads.ShowInterstitial("stage_complete", OnClosed());
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  ads.ShowRewarded("vipcustomer_rewarded", OnReward(), OnClosed());
  EXPECT_EQ(calls, (std::vector<std::string>{"closed", "reward false", "closed"}));
  EXPECT_FALSE(ads.IsShowingAd());
}

TEST_F(OfflineAdsTest, AnUnfilledLoadIsTriedAgainAfterTheRetryDelay) {
  ads.settings.fill = 0.0f;
  BecomeReady();
  // Raised after the first load has already failed, so the ad can appear only through a retry.
  ads.settings.fill = 1.0f;
  RunSeconds(ads.settings.retrySeconds - 0.5f);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  // 2.5 seconds have gone by since readiness; 0.6 more makes 3.1, one frame past the three-second
  // retry delay.
  RunSeconds(0.6f);
  EXPECT_TRUE(ads.IsInterstitialAvailable());
}

TEST_F(OfflineAdsTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    float watchSeconds;  // before the close button is tapped
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"skipped at once", 0.0f, {"reward false", "closed"}},
      {"skipped half way", 2.5f, {"reward false", "closed"}},
      {"skipped just before the end", 4.7f, {"reward false", "closed"}},
      {"watched to the end", 5.0f, {"reward true", "closed"}},
      {"watched and left open", 9.0f, {"reward true", "closed"}},
  };
  BecomeReady();
  // The cases share one rig, so each pass also relies on the previous ad having closed and a new
  // one having loaded.
  for (const Case& c : cases) {
    calls.clear();
    ASSERT_TRUE(ads.IsRewardedAvailable()) << c.name;
    ads.ShowRewarded("level_complete_rewarded", OnReward(), OnClosed());
    // This step counts towards the watch time: the 4.7 case has been up for 4.8 seconds when it is
    // tapped, still short of five, and the 5.0 case for 5.1.
    world.Step();
    RunSeconds(c.watchSeconds);
    ASSERT_TRUE(ads.Overlay()->IsCloseButtonShowing()) << c.name << ": a rewarded ad can always be skipped";
    EXPECT_TRUE(calls.empty()) << c.name << ": nothing is paid while the ad shows";
    TapClose();
    // The extra second would bring out a callback that came late or twice.
    RunSeconds(1.0f);
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_FALSE(ads.IsShowingAd()) << c.name;
  }
}

TEST_F(OfflineAdsTest, TheAdShowsTheGamesOwnHouseAdAndKeepsThePlacementOffTheScreen) {
  ads.settings.houseAdTitle = "Orchard ER";
  ads.settings.houseAdTagline = "Every fruit deserves a doctor";
  BecomeReady();
  ads.ShowRewarded("level_complete_rewarded", nullptr, OnClosed());
  world.Step();
  const AdOverlayScreen& overlay = *ads.Overlay();
  EXPECT_EQ(overlay.TitleText(), "Orchard ER");
  EXPECT_EQ(overlay.TaglineText(), "Every fruit deserves a doctor");
  EXPECT_EQ(overlay.PlacementText(), "level_complete_rewarded") << "kept for testers and the log";
  EXPECT_EQ(world.Find("Placement"), nullptr) << "a placement name means nothing to a player";
}

TEST_F(OfflineAdsTest, AnInterstitialCanBeClosedOnlyAfterItsCountdown) {
  BecomeReady();
  ads.ShowInterstitial("stage_complete", OnClosed());
  world.Step();
  AdOverlayScreen& overlay = *ads.Overlay();
  EXPECT_TRUE(overlay.IsShowing());
  EXPECT_EQ(overlay.TitleText(), "Ad");
  EXPECT_EQ(overlay.PlacementText(), "stage_complete");
  // One step of 0.1 has been taken and the label still reads 2, so the remaining time is not
  // rounded down.
  EXPECT_EQ(overlay.CountdownText(), "Close in 2");
  EXPECT_FALSE(overlay.IsCloseButtonShowing());

  // Taken while the button is hidden, so that the very same point is tapped before and after the
  // countdown.
  const Vec2 closeSpot = CentreOf(overlay.CloseButton()->gameObject);
  Tap(closeSpot);
  RunSeconds(1.0f);
  EXPECT_TRUE(calls.empty()) << "a tap where the hidden close button sits does nothing";
  EXPECT_TRUE(ads.IsShowingAd());

  RunSeconds(1.0f);
  EXPECT_TRUE(overlay.IsCloseButtonShowing());
  EXPECT_EQ(overlay.CountdownText(), "");
  Tap(closeSpot);
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(overlay.IsShowing());
  // No step follows the closing tap, so the next ad must be available without waiting for the
  // retry delay.
  EXPECT_TRUE(ads.IsInterstitialAvailable()) << "the next one loads as this one closes";
}

TEST_F(OfflineAdsTest, EveryShowEndsWithExactlyOneClosedCall) {
  struct Case {
    const char* name;
    // Takes the rig as an argument, so a case can be described before the rig it runs on exists.
    std::function<void(AdsRig&)> run;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"interstitial before ready",
       [](AdsRig& t) { t.ads.ShowInterstitial("stage_complete", t.OnClosed()); },
       {"closed"}},
      {"rewarded before ready",
       [](AdsRig& t) { t.ads.ShowRewarded("vipcustomer_rewarded", t.OnReward(), t.OnClosed()); },
       {"reward false", "closed"}},
      {"interstitial watched",
       [](AdsRig& t) {
         t.BecomeReady();
         t.ads.ShowInterstitial("stage_complete", t.OnClosed());
         t.RunSeconds(3.0f);
         t.TapClose();
       },
       {"closed"}},
      {"second ad while one shows",
       [](AdsRig& t) {
         t.BecomeReady();
         // The first ad gets no callbacks, so the one "closed" recorded must come from the second
         // show, which is turned away while the first stays up.
         t.ads.ShowRewarded("level_complete_rewarded", nullptr, nullptr);
         t.ads.ShowInterstitial("stage_complete", t.OnClosed());
       },
       {"closed"}},
      {"rewarded with no reward callback",
       [](AdsRig& t) {
         t.BecomeReady();
         t.ads.ShowRewarded("new_item_unlocked", nullptr, t.OnClosed());
         // Six seconds is past the five needed to earn the reward, so this covers a payout with
         // nobody to receive it.
         t.RunSeconds(6.0f);
         t.TapClose();
       },
       {"closed"}},
  };
  for (const Case& c : cases) {
    AdsRig t;  // a fresh world for each case
    c.run(t);
    t.RunSeconds(2.0f);
    EXPECT_EQ(t.calls, c.calls) << c.name;
  }
}

TEST_F(OfflineAdsTest, AnAdCanBeShownFromTheClosedCallbackOfTheLast) {
  BecomeReady();
  // The service has to be done with the first ad before it calls back; if it still counted as
  // showing, the interstitial would be turned away and report "closed" at once.
  ads.ShowRewarded("level_complete_rewarded", OnReward(), [this] {
    calls.push_back("closed");
    ads.ShowInterstitial("level_complete_interstitial", OnClosed());
  });
  TapClose();
  // A single "closed" is expected: it belongs to the rewarded ad, and the interstitial's own is
  // still to come.
  EXPECT_EQ(calls, (std::vector<std::string>{"reward false", "closed"}));
  ASSERT_TRUE(ads.IsShowingAd());
  EXPECT_EQ(ads.ShowingKind(), OfflineAds::EKind::Interstitial);
  EXPECT_TRUE(ads.Overlay()->IsShowing());
  EXPECT_EQ(ads.Overlay()->PlacementText(), "level_complete_interstitial");
}

TEST_F(OfflineAdsTest, TheOverlayCountsRealTimeAndPausesTheGameOnlyWhenAskedTo) {
  struct Case {
    bool pauseGame;
    float scaleDuringAd;
  };
  for (const Case c : {Case{false, 0.5f}, Case{true, 0.0f}}) {
    AdsRig t;
    t.ads.settings.pauseGame = c.pauseGame;
    t.BecomeReady();
    // A value other than 1 tells restoring the earlier scale apart from simply resetting it to
    // normal speed.
    t.world.time.timeScale = 0.5f;
    t.ads.ShowRewarded("level_complete_rewarded", t.OnReward(), t.OnClosed());
    EXPECT_EQ(t.world.time.timeScale, c.scaleDuringAd) << c.pauseGame;
    // Scaled time would reach just 2.6 seconds at half speed and none when paused, both short of
    // the five needed, so the reward check below fails if the countdown follows the game's scale.
    t.RunSeconds(5.2f);  // real seconds: the game's time scale does not slow the countdown
    EXPECT_TRUE(t.ads.IsRewardEarned()) << c.pauseGame;
    t.TapClose();
    EXPECT_EQ(t.world.time.timeScale, 0.5f) << c.pauseGame;
    EXPECT_EQ(t.calls, (std::vector<std::string>{"reward true", "closed"})) << c.pauseGame;
  }
}

TEST_F(OfflineAdsTest, TheOverlayCoversTheGameSoItsButtonsTakeNoTaps) {
  SceneObject& gameScreen = world.CreateObject("GameScreen");
  gameScreen.AddComponent<RectTransform>();
  // A high order for a game canvas; the ad overlay still has to take the tap ahead of it.
  gameScreen.AddComponent<Canvas>().sortingOrder = 100;
  SceneObject& play = world.CreateObject("Play", &gameScreen);
  // Stretched over the whole canvas, so a tap anywhere on the screen would reach Play if nothing
  // lay above it.
  play.AddComponent<RectTransform>().Stretch();
  play.AddComponent<Image>();
  int plays = 0;
  play.AddComponent<Button>().onClick.Add([&] { ++plays; });

  BecomeReady();
  ads.ShowInterstitial("stage_complete", OnClosed());
  Tap(Vec2(540.0f, 960.0f));
  EXPECT_EQ(plays, 0);
  RunSeconds(2.0f);
  TapClose();
  Tap(Vec2(540.0f, 960.0f));
  // Exactly one play also shows that the tap on the ad's close button did not fall through to the
  // button beneath.
  EXPECT_EQ(plays, 1);
}

TEST_F(OfflineAdsTest, EachShowIsLoggedWithItsPlacement) {
  Log::StartCapture();
  BecomeReady();
  ads.ShowInterstitial("stage_complete", nullptr);
  RunSeconds(2.0f);
  TapClose();
  // The interstitial has to be closed by now, or this show would be turned away as a second ad.
  ads.ShowRewarded("free_upgrade_station", nullptr, nullptr);
  EXPECT_TRUE(Log::Contains("interstitial shown: stage_complete"));
  EXPECT_TRUE(Log::Contains("rewarded shown: free_upgrade_station"));
  // Capture is shared through static calls, so it is stopped and emptied here to keep these lines
  // out of later tests.
  Log::StopCapture();
  Log::ClearCaptured();
}

TEST_F(OfflineAdsTest, TheBannerIsAStripAtItsEdgeShownAndHiddenOnRequest) {
  ads.ShowBanner("1001");
  EXPECT_FALSE(ads.IsBannerShowing()) << "a banner shows only once created";

  struct Case {
    EBannerPosition position;
    float edgeY;  // screen pixels
  };
  for (const Case c : {Case{EBannerPosition::BottomCenter, 0.0f}, Case{EBannerPosition::TopCenter, 1920.0f}}) {
    // Creating a banner again moves it to the new edge and leaves it hidden until it is shown.
    ads.CreateBanner(Color(1.0f), c.position);
    EXPECT_FALSE(ads.IsBannerShowing());
    ads.ShowBanner("1001");
    EXPECT_TRUE(ads.IsBannerShowing());
    EXPECT_EQ(ads.Banner()->PlacementText(), "1001");
    const SceneObject* strip = world.Find("AdBanner")->FindChild("Strip");
    ASSERT_NE(strip, nullptr);
    const Rect rect = RectTransform::PoseOf(*strip).rect;
    const Vec2 centre = CentreOf(*strip);
    // The strip lies flush with its edge when its centre is half its height away. The absolute
    // value lets one formula serve both edges: above 0 at the bottom, below 1920 at the top.
    EXPECT_NEAR(std::abs(centre.y - c.edgeY), BannerStrip::HEIGHT * 0.5f, 0.01f);
    EXPECT_NEAR(rect.width, 1080.0f, 0.01f);
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerShowing());
    world.Step();
  }
}

TEST_F(OfflineAdsTest, CrossPromotionCoversTheRectangleItIsGivenInScreenPixels) {
  world.input.screenWidth = 540;  // half the reference size: one canvas unit is half a pixel
  world.input.screenHeight = 960;
  const Rect asked{40.0f, 100.0f, 200.0f, 120.0f};
  ads.ShowCrossPromotion(asked);
  EXPECT_TRUE(ads.IsCrossPromotionShowing());
  const std::array<Vec2, 4> corners = ads.CrossPromotion()->PanelRect()->GetWorldCorners();
  // Corner 0 is the bottom left and corner 2 the top right, so the panel should run from (40, 100)
  // to (240, 220) in pixels, although it measures 400 by 240 canvas units at this window size.
  EXPECT_NEAR(corners[0].x, asked.x, 0.01f);
  EXPECT_NEAR(corners[0].y, asked.y, 0.01f);
  EXPECT_NEAR(corners[2].x, asked.x + asked.width, 0.01f);
  EXPECT_NEAR(corners[2].y, asked.y + asked.height, 0.01f);
  ads.HideCrossPromotion();
  EXPECT_FALSE(ads.IsCrossPromotionShowing());
}

TEST_F(OfflineAdsTest, AnAdOnScreenSurvivesASceneReload) {
  BecomeReady();
  ads.ShowRewarded("vipcustomer_rewarded", OnReward(), OnClosed());
  // The reload falls between the show and the watching, so the overlay, its running countdown and
  // both callbacks have to live outside the scene.
  world.ReloadScene();
  RunSeconds(5.5f);
  TapClose();
  EXPECT_EQ(calls, (std::vector<std::string>{"reward true", "closed"}));
}

TEST_F(OfflineAdsTest, InstalledAdsAreDroppedFromThePublisherWhenTheirWorldEnds) {
  {
    // The inner scope ends this world while the service is still installed, so the publisher must
    // let go of it or the calls below would use a dead object.
    World other;
    Publisher::SetAds(&other.Service<OfflineAds>());
    EXPECT_EQ(&Publisher::Ads(), static_cast<IAds*>(&other.Service<OfflineAds>()));
  }
  EXPECT_FALSE(Publisher::Ads().IsInterstitialAvailable());
  Publisher::Ads().ShowInterstitial("stage_complete", OnClosed());
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"})) << "the stand-in still closes every show";
}

TEST(OfflineAdsSettingsTest, SettingsReadFromConfigurationWithTheirFieldsChecked) {
  const OfflineAdsSettings read = OfflineAdsSettings::FromJson(
      JsonReader(nlohmann::json{{"readyDelaySeconds", 0.5}, {"fill", 0.25}, {"pauseGame", true}}, "game.json"));
  EXPECT_EQ(read.readyDelaySeconds, 0.5f);
  EXPECT_EQ(read.fill, 0.25f);
  EXPECT_TRUE(read.pauseGame);
  // Compared with a default-built object instead of a number, so changing the default does not
  // break the test.
  EXPECT_EQ(read.rewardedSeconds, OfflineAdsSettings{}.rewardedSeconds) << "missing fields keep their defaults";

  struct Case {
    nlohmann::json json;
    std::string field;
  };
  // Covers a fraction on each side of the 0 to 1 range, a negative duration and a value of the
  // wrong type.
  const Case bad[] = {
      {{{"fill", 1.5}}, "fill"},
      {{{"fill", -0.1}}, "fill"},
      {{{"rewardedSeconds", -1}}, "rewardedSeconds"},
      {{{"pauseGame", "yes"}}, "pauseGame"},
  };
  for (const Case& c : bad) {
    try {
      OfflineAdsSettings::FromJson(JsonReader(c.json, "game.json"));
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test through GoogleTest.
      ADD_FAILURE() << c.field << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.Field(), c.field);
    }
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(OfflineAdsTest, EscapeClosesAnAdOnlyOnceItsCloseButtonShows) {
  BecomeReady();
  ads.ShowInterstitial("stage_complete", OnClosed());
  world.Step();
  world.input.PushKeyDown(EKey::Escape);
  // A pushed key is seen by the step that follows, so each press needs a step before its effect is
  // checked.
  world.Step();
  EXPECT_TRUE(ads.IsShowingAd()) << "the countdown is still running";
  RunSeconds(2.0f);
  // 22 steps, or 2.2 seconds, have passed since the show, so the two-second countdown is over.
  world.input.PushKeyDown(EKey::Escape);
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(ads.IsShowingAd());
}

}  // namespace
}  // namespace engine

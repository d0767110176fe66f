/*
 * Tests the ad rules of AdManager from two sides. The first fixture puts a recording network and a
 * clock set by hand behind it, which allows exact checks of calls, log lines and time limits. The
 * second runs the built-in offline network in a stepped world, so that callbacks and waiting times
 * arrive as they would in play. In both, the remote variable "final_ad_test" is read when the
 * network reports ready, and the configuration it gives decides on later requests. AdManager and
 * Publisher keep static state, so each fixture installs its own network and analytics, resets the
 * manager, and undoes both at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/publisher/IAds.h"
#include "engine/publisher/IAnalytics.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "tests/support/FakeAnalytics.h"

namespace {

using Config = AdManager::AdConfiguration;

// An ad network that writes down every call and closes an interstitial only when told to.
class RecordingAds : public engine::IAds {
 public:
  bool ready = false;
  bool interstitialAvailable = true;
  std::vector<std::string> calls;
  // Holds the close callback of the interstitial on show until the test closes it. Showing another
  // one first overwrites it, and the earlier callback is then not run.
  ClosedCallback openInterstitial;
  engine::Color bannerColour{0.0f};
  // Empty until CreateBanner is called, so comparing it with a position also proves that a banner
  // was created.
  std::optional<engine::EBannerPosition> bannerPosition;

  // The flag is set before the event is raised, so a handler that asks IsReady already sees true.
  // It may be called again to send a second ready event.
  void BecomeReady() {
    ready = true;
    onReady.Raise();
  }
  void CloseInterstitial() {
    // The callback is taken out and the member emptied before the call, so a callback that opens
    // another interstitial does not have its new one wiped. With no interstitial open this does
    // nothing, which lets tests call it after a refused request as well.
    ClosedCallback closed = std::move(openInterstitial);
    openInterstitial = nullptr;
    if (closed) closed();
  }

  bool IsReady() const override { return ready; }
  void CreateBanner(engine::Color background, engine::EBannerPosition position) override {
    bannerColour = background;
    bannerPosition = position;
    calls.push_back("create banner");
  }
  void ShowBanner(const std::string& placement) override { calls.push_back("show banner '" + placement + "'"); }
  void HideBanner() override { calls.push_back("hide banner"); }
  bool IsBannerShowing() const override { return false; }
  bool IsInterstitialAvailable() const override { return interstitialAvailable; }
  void ShowInterstitial(const std::string& placement, ClosedCallback closed) override {
    calls.push_back("interstitial " + placement);
    openInterstitial = std::move(closed);
  }
  bool IsRewardedAvailable() const override { return true; }
  // Both callbacks run inside the call, the reward first and then the close, so a rewarded ad
  // leaves nothing open here. Either may be null.
  void ShowRewarded(const std::string& placement, RewardCallback rewarded, ClosedCallback closed) override {
    calls.push_back("rewarded " + placement);
    if (rewarded) rewarded(true);
    if (closed) closed();
  }
  void ShowCrossPromotion(engine::Rect) override {}
  void HideCrossPromotion() override {}
  bool ConsentApplies() const override { return false; }
  void ShowConsentScreen() override {}
};

// A fresh run of the ad rules on the recording network, with a clock the test sets.
class AdManagerTest : public ::testing::Test {
 protected:
  AdManagerTest() {
    engine::Publisher::SetAds(&ads);
    engine::Publisher::SetAnalytics(&analytics);
    AdManager::Reset();
    // The clock is set after Reset, here and in the tests that start a new timed run midway. It
    // reads `now` at each call, so a test moves time by assigning to that member.
    AdManager::SetClock([this] { return now; });
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
  }
  // The manager is reset while the network is still installed, and Publisher's pointers are
  // cleared before the members they point to are destroyed, which happens after this body.
  ~AdManagerTest() override {
    engine::Log::StopCapture();
    AdManager::Reset();
    engine::Publisher::SetAds(nullptr);
    engine::Publisher::SetAnalytics(nullptr);
  }

  // The run starts with "final_ad_test" set to `group` (nullptr: not set) and the network ready.
  void StartWithGroup(const char* group) {
    // With nullptr the variable is left as it is, not erased, so a group set earlier in the same
    // test would still count.
    if (group) analytics.remoteVariables["final_ad_test"] = group;
    AdManager::Initialize();
    ads.BecomeReady();
    // Getting ready logs the configuration and, in group 4, creates a banner. Both are dropped
    // here so that a test sees just what it causes itself.
    ads.calls.clear();
    engine::Log::ClearCaptured();
  }
  // Keeps the manager's own lines, so that messages logged by other code do not upset the exact
  // comparisons.
  std::vector<std::string> AdLogLines() const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine::Log::Captured())
      if (line.text.starts_with("AdManager")) lines.push_back(line.text);
    return lines;
  }
  // Shows an interstitial at `at` and closes it at `closedAt`.
  void InterstitialShownAndClosed(double at, double closedAt) {
    now = at;
    // A failed ASSERT leaves this helper, not the test that called it, so the test would go on
    // with the time still at `at`.
    ASSERT_TRUE(AdManager::DisplayInterstitial(1, 1, AdManager::STAGE_COMPLETE));
    now = closedAt;
    // The close callback runs while the clock reads `closedAt`, so that is the moment the manager
    // sees as the close.
    ads.CloseInterstitial();
    ads.calls.clear();
    engine::Log::ClearCaptured();
  }

  RecordingAds ads;
  support::FakeAnalytics analytics;
  // Seconds on the manager's clock. No real time passes in these tests.
  double now = 0.0;
};

TEST_F(AdManagerTest, TheRemoteTestGroupChoosesTheConfiguration) {
  struct Case {
    const char* remote;  // nullptr: not set
    // In order: seconds between interstitials, whether they are limited to the first stage and
    // kept off level 2, and whether there is a banner.
    Config config;
  };
  // Blanks around the number and a plus sign are accepted, so " 3 " is group 3 and "+2" is group
  // 2. "3a", "3.0" and a number too large for an int do not parse, while "5" and "-3" parse but
  // match no group. All of these end at {30, false, false}, the same values as group 1.
  const Case cases[] = {
      {"2", {20, false, false}},   {"3", {15, true, false}},
      {"4", {30, false, true}},    {"1", {30, false, false}},
      {" 3 ", {15, true, false}},  {"\t4\n", {30, false, true}},
      {"+2", {20, false, false}},  {"3a", {30, false, false}},
      {"", {30, false, false}},    {nullptr, {30, false, false}},
      {"5", {30, false, false}},   {"-3", {30, false, false}},
      {"3.0", {30, false, false}}, {"99999999999", {30, false, false}},
  };
  for (const Case& c : cases) {
    // Without this the missing case would still find the text of the row before it.
    analytics.remoteVariables.clear();
    if (c.remote) analytics.remoteVariables["final_ad_test"] = c.remote;
    const Config got = AdManager::GetCurrentConfiguration();
    EXPECT_EQ(got, c.config) << "'" << (c.remote ? c.remote : "(missing)") << "' gave " << got.interstitialTimer << " "
                             << got.onlyStage1AdsExceptLevel2 << " " << got.bannerEnabled;
  }
}

TEST_F(AdManagerTest, ParseIntTakesBlanksAndASignAndFallsBackOtherwise) {
  struct Case {
    const char* text;
    int value;
  };
  // The fallback of 9 is not the number written in any row, so a 9 can come from nowhere else. The
  // largest int, 2147483647, is still read, and one more falls back instead of wrapping round.
  const Case cases[] = {{"3", 3},         {"  3  ", 3}, {"-7", -7}, {"+7", 7},  {"", 9},
                        {"x", 9},         {"3a", 9},    {"3 4", 9}, {"+-1", 9}, {"2147483647", 2147483647},
                        {"2147483648", 9}};
  for (const Case& c : cases) EXPECT_EQ(AdManager::ParseInt(c.text, 9), c.value) << "'" << c.text << "'";
}

TEST_F(AdManagerTest, TheDefaultHoldsUntilTheNetworkIsReadyAndTheReadyConfigurationStays) {
  analytics.remoteVariables["final_ad_test"] = "3";
  AdManager::Initialize();
  EXPECT_EQ(AdManager::Configuration(), (Config{30, false, false}));
  EXPECT_TRUE(AdLogLines().empty());

  ads.BecomeReady();
  EXPECT_EQ(AdManager::Configuration(), (Config{15, true, false}));
  EXPECT_EQ(AdLogLines(),
            std::vector<std::string>{"AdManager config: interstitialTimer: 15 onlyStage1AdsExceptLevel2: True"});

  // Reading the variable again would now give {30, false, true} and a second log line, so both
  // checks below would notice it.
  analytics.remoteVariables["final_ad_test"] = "4";
  ads.BecomeReady();
  EXPECT_EQ(AdManager::Configuration(), (Config{15, true, false})) << "the configuration is taken once per run";
  EXPECT_EQ(AdLogLines().size(), 1u);
}

TEST_F(AdManagerTest, TheReadyLogLineOfTheDefaultSaysFalse) {
  // This start serves to make the network ready. The helper clears the log line it causes, so the
  // manager is reset and initialized again to produce the line anew.
  StartWithGroup(nullptr);
  AdManager::Reset();
  AdManager::SetClock([this] { return now; });
  engine::Log::ClearCaptured();
  AdManager::Initialize();  // the network is ready already: configured at once
  EXPECT_EQ(AdLogLines(),
            std::vector<std::string>{"AdManager config: interstitialTimer: 30 onlyStage1AdsExceptLevel2: False"});
}

TEST_F(AdManagerTest, InitializingAgainNeverListensTwice) {
  analytics.remoteVariables["final_ad_test"] = "4";
  AdManager::Initialize();
  AdManager::Initialize();  // a reloaded scene creates the level manager again
  ads.BecomeReady();
  AdManager::Initialize();
  // One banner after three calls shows that the two early ones did not both answer the ready
  // event, and that the call after it did not set up again.
  EXPECT_EQ(ads.calls, std::vector<std::string>{"create banner"});
  EXPECT_EQ(ads.onReady.HandlerCount(), 1u);
}

TEST_F(AdManagerTest, OnlyGroupFourHasABannerAndHidingAlwaysReachesTheNetwork) {
  struct Case {
    const char* group;
    std::vector<std::string> readyCalls;
    std::vector<std::string> levelCalls;  // a level start, then its completion
  };
  const Case cases[] = {
      {"1", {}, {"hide banner"}},
      {"2", {}, {"hide banner"}},
      {"3", {}, {"hide banner"}},
      {"4", {"create banner"}, {"show banner ''", "hide banner"}},  // no level manager: no level id
  };
  for (const Case& c : cases) {
    AdManager::Reset();
    // The new value goes into the same object: `ready` is false again and the calls and banner
    // fields are blank, so each group waits for its own ready event.
    ads = RecordingAds{};
    engine::Publisher::SetAds(&ads);
    analytics.remoteVariables["final_ad_test"] = c.group;
    AdManager::Initialize();
    ads.BecomeReady();
    EXPECT_EQ(ads.calls, c.readyCalls) << "group " << c.group;
    ads.calls.clear();
    AdManager::DisplayBanner();
    AdManager::HideBanner();
    EXPECT_EQ(ads.calls, c.levelCalls) << "group " << c.group;
  }
  // The network still holds what the last row left, and that is group 4, the one that creates a
  // banner. With another row last, the position would be empty.
  EXPECT_EQ(ads.bannerPosition, engine::EBannerPosition::BottomCenter);
  EXPECT_EQ(ads.bannerColour, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(AdManagerTest, TheFirstInterstitialOfARunPassesTheTimerAtTimeZero) {
  // The recording network offers an interstitial even before it is ready, so the request depends
  // on the timer alone. Were the last interstitial taken to be at time 0, then 0 s of 30 would
  // have passed and the request would be refused.
  AdManager::Initialize();  // not ready yet: the default timer of 30 s
  now = 0.0;
  EXPECT_TRUE(AdManager::DisplayInterstitial(1, 1, AdManager::STAGE_COMPLETE));
  EXPECT_EQ(ads.calls, std::vector<std::string>{"interstitial stage_complete"});
  EXPECT_TRUE(AdLogLines().empty());
}

TEST_F(AdManagerTest, TheTimerRunsFromTheLaterOfTheStartAndTheCloseOfTheLastInterstitial) {
  struct Case {
    const char* name;
    double shownAt;
    double closedAt;
    double askedAt;
    bool shown;
  };
  // Group 2 waits 20 s, and exactly 20 is enough: 25.0 - 5.0 passes, 24.9 - 5.0 does not. In the
  // third row 20 s have passed since the start but just 15 since the close, so it is refused.
  const Case cases[] = {
      {"19.9 s after the close", 0.0, 5.0, 24.9, false},
      {"20 s after the close", 0.0, 5.0, 25.0, true},
      {"20 s after the start, the close was later", 0.0, 5.0, 20.0, false},
      {"closed at once, 19.9 s after", 10.0, 10.0, 29.9, false},
      {"closed at once, 20 s after", 10.0, 10.0, 30.0, true},
  };
  for (const Case& c : cases) {
    // Each row needs a run with no interstitial behind it. Otherwise one shown late in the row
    // before would block the first request of this row, whose clock goes back to 0 or 10.
    AdManager::Reset();
    AdManager::SetClock([this] { return now; });
    StartWithGroup("2");
    InterstitialShownAndClosed(c.shownAt, c.closedAt);
    now = c.askedAt;
    EXPECT_EQ(AdManager::DisplayInterstitial(3, 1, AdManager::STAGE_COMPLETE), c.shown) << c.name;
    EXPECT_EQ(ads.calls.size(), c.shown ? 1u : 0u) << c.name;
    EXPECT_EQ(AdLogLines(),
              c.shown ? std::vector<std::string>{} : std::vector<std::string>{"AdManager: interstitial timer not met"})
        << c.name;
  }
}

TEST_F(AdManagerTest, GroupThreeShowsInterstitialsOnlyAfterTheFirstStageAndNeverOnLevelTwo) {
  struct Case {
    int level;
    int stage;
    const char* source;
    const char* refusal;  // nullptr: shown
  };
  // Level 2 at stage 2 breaks both rules and logs the level 2 message, which shows that the level
  // is checked before the stage.
  const Case cases[] = {
      {1, 1, AdManager::STAGE_COMPLETE, nullptr},
      {3, 1, AdManager::STAGE_COMPLETE, nullptr},
      {3, 2, AdManager::STAGE_COMPLETE, "AdManager: only stage 1 ads"},
      {3, 3, AdManager::STAGE_COMPLETE, "AdManager: only stage 1 ads"},
      {2, 1, AdManager::STAGE_COMPLETE, "AdManager: level 2 ads disabled"},
      {2, 2, AdManager::STAGE_COMPLETE, "AdManager: level 2 ads disabled"},
      {5, 1, AdManager::LEVEL_COMPLETE_INTERSTITIAL, nullptr},  // a level of one stage
      {5, 4, AdManager::LEVEL_COMPLETE_INTERSTITIAL, "AdManager: only stage 1 ads"},
      {2, 1, AdManager::LEVEL_COMPLETE_INTERSTITIAL, "AdManager: level 2 ads disabled"},
  };
  StartWithGroup("3");
  for (const Case& c : cases) {
    now += 100.0;  // well past the timer
    ads.calls.clear();
    engine::Log::ClearCaptured();
    const std::string label = std::to_string(c.level) + "/" + std::to_string(c.stage) + " " + c.source;
    EXPECT_EQ(AdManager::DisplayInterstitial(c.level, c.stage, c.source), c.refusal == nullptr) << label;
    EXPECT_EQ(ads.calls, c.refusal ? std::vector<std::string>{}
                                   : std::vector<std::string>{std::string("interstitial ") + c.source})
        << label;
    EXPECT_EQ(AdLogLines(), c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{}) << label;
    ads.CloseInterstitial();
  }
}

TEST_F(AdManagerTest, OtherGroupsShowOnAnyLevelAndStage) {
  for (const char* group : {"1", "2", "4"}) {
    AdManager::Reset();
    AdManager::SetClock([this] { return now; });
    StartWithGroup(group);
    // Level 2 at stage 3 is a request that group 3 would refuse on both counts.
    now += 100.0;
    EXPECT_TRUE(AdManager::DisplayInterstitial(2, 3, AdManager::LEVEL_COMPLETE_INTERSTITIAL)) << "group " << group;
    ads.CloseInterstitial();
  }
}

TEST_F(AdManagerTest, WithNoInterstitialReadyTheRequestIsDroppedSilentlyAndTheTimerIsNotSpent) {
  StartWithGroup("2");
  ads.interstitialAvailable = false;
  EXPECT_FALSE(AdManager::DisplayInterstitial(1, 1, AdManager::STAGE_COMPLETE));
  EXPECT_TRUE(ads.calls.empty());
  EXPECT_TRUE(AdLogLines().empty());

  ads.interstitialAvailable = true;
  // If the dropped request had started the timer at 0, this one would come after 1 s of 20 and be
  // refused.
  now = 1.0;
  EXPECT_TRUE(AdManager::DisplayInterstitial(1, 1, AdManager::STAGE_COMPLETE));
}

TEST_F(AdManagerTest, RewardedAdsNeitherReadNorResetTheInterstitialTimer) {
  StartWithGroup("2");
  InterstitialShownAndClosed(0.0, 0.0);
  // At 5 s the interstitial timer still has 15 s to run, yet the rewarded ad goes through. Had it
  // restarted the timer, the request at 20 s would come after just 15 s and fail.
  now = 5.0;
  AdManager::DisplayRewarded(AdManager::VIP_CUSTOMER_REWARDED, nullptr, nullptr);  // no callbacks is valid
  now = 20.0;
  EXPECT_TRUE(AdManager::DisplayInterstitial(1, 1, AdManager::STAGE_COMPLETE));
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"rewarded vipcustomer_rewarded", "interstitial stage_complete"}));
}

TEST_F(AdManagerTest, PlacementNamesAreTheOnesThePublisherKnows) {
  struct Case {
    std::string placement;
    const char* expected;
  };
  // The expected names are written out in full, so a changed constant fails here. The prefix
  // brings its own last underscore: "free_upgrade_" and "decor" join to "free_upgrade_decor".
  const Case cases[] = {
      {AdManager::STAGE_COMPLETE, "stage_complete"},
      {AdManager::LEVEL_COMPLETE_INTERSTITIAL, "level_complete_interstitial"},
      {AdManager::LEVEL_COMPLETE_REWARDED, "level_complete_rewarded"},
      {AdManager::VIP_CUSTOMER_REWARDED, "vipcustomer_rewarded"},
      {std::string(AdManager::FREE_UPGRADE_PREFIX) + "station", "free_upgrade_station"},
      {std::string(AdManager::FREE_UPGRADE_PREFIX) + "decor", "free_upgrade_decor"},
      {std::string(AdManager::FREE_UPGRADE_PREFIX) + "furniture", "free_upgrade_furniture"},
      {AdManager::NEW_ITEM_UNLOCKED, "new_item_unlocked"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.placement, c.expected);
}

// The built-in network, ready after a second; rewarded ads pay after five seconds of watching,
// interstitials can be closed after two.
class AdManagerOfflineTest : public ::testing::Test {
 protected:
  static constexpr float DT = 0.1f;

  AdManagerOfflineTest() {
    world.fixedDelta = DT;
    ads.settings.readyDelaySeconds = 1.0f;
    ads.settings.rewardedSeconds = 5.0f;
    ads.settings.interstitialCloseSeconds = 2.0f;
    engine::Publisher::SetAds(&ads);
    engine::Publisher::SetAnalytics(&analytics);
    analytics.remoteVariables["final_ad_test"] = "2";
    AdManager::Reset();
    // No clock is set in this fixture, so the manager uses its default one. The interval test
    // below relies on it moving with the world's steps.
    AdManager::Initialize();
    RunSeconds(1.0f);
  }
  ~AdManagerOfflineTest() override {
    AdManager::Reset();
    engine::Publisher::SetAds(nullptr);
    engine::Publisher::SetAnalytics(nullptr);
  }

  // Rounds to the nearest step, since a quotient that lands just under a whole number would lose
  // one when cut off: 4.5 s at 0.1 s is 45 steps.
  void RunSeconds(float seconds) { world.Run(static_cast<int>(std::lround(seconds / DT))); }
  // Raises the click directly, without a pointer press, so it does not test whether the button can
  // be hit. An ad must be on show.
  void PressClose() { ads.Overlay()->CloseButton()->onClick.Raise(); }

  engine::World world;
  // Taken from `world` while the fixture is built, so `world` has to be declared before it.
  engine::OfflineAds& ads = world.Service<engine::OfflineAds>();
  support::FakeAnalytics analytics;
  std::vector<std::string> calls;
};

TEST_F(AdManagerOfflineTest, TheConfigurationArrivesWithTheNetworksReadyEvent) {
  ASSERT_TRUE(ads.IsReady());
  EXPECT_EQ(AdManager::Configuration(), (Config{20, false, false}));
}

TEST_F(AdManagerOfflineTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    float watchSeconds;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"skipped at once", 0.0f, {"reward false", "closed"}},
      {"skipped just before the end", 4.5f, {"reward false", "closed"}},
      {"watched to the end", 5.0f, {"reward true", "closed"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    ASSERT_TRUE(ads.IsRewardedAvailable()) << c.name;
    AdManager::DisplayRewarded(
        AdManager::LEVEL_COMPLETE_REWARDED,
        [this](bool rewarded) { calls.push_back(rewarded ? "reward true" : "reward false"); },
        [this] { calls.push_back("closed"); });
    // This step comes on top of the watching time: 4.5 s makes 46 steps, still short of the 50
    // that five seconds take, and 5.0 s makes 51.
    world.Step();
    RunSeconds(c.watchSeconds);
    EXPECT_TRUE(calls.empty()) << c.name << ": nothing is paid while the ad shows";
    PressClose();
    // Both callbacks come from the press itself, with no step in between. A skipped ad reports
    // too, with false, and the reward is told before the close.
    EXPECT_EQ(calls, c.calls) << c.name;
    RunSeconds(0.5f);
  }
}

TEST_F(AdManagerOfflineTest, ARewardedAdWithoutARewardHandlerStillCloses) {
  bool closed = false;
  AdManager::DisplayRewarded(AdManager::NEW_ITEM_UNLOCKED, nullptr, [&] { closed = true; });
  world.Step();
  // Watches to the point where a reward is due with no handler to take it.
  RunSeconds(5.0f);
  PressClose();
  EXPECT_TRUE(closed);
}

TEST_F(AdManagerOfflineTest, AnInterstitialHoldsBackTheNextOneUntilTwentySecondsAfterItClosed) {
  ASSERT_TRUE(AdManager::DisplayInterstitial(1, 1, AdManager::STAGE_COMPLETE));
  EXPECT_FALSE(AdManager::DisplayInterstitial(1, 2, AdManager::STAGE_COMPLETE)) << "one on screen is enough";
  world.Step();
  RunSeconds(10.0f);  // left on screen well past its countdown
  PressClose();
  // About 29 s after the start but 19 after the close, so a timer running from the start would let
  // the next request through. The further 1.5 s bring it to 20.5.
  RunSeconds(19.0f);
  EXPECT_FALSE(AdManager::DisplayInterstitial(3, 1, AdManager::STAGE_COMPLETE));
  RunSeconds(1.5f);
  EXPECT_TRUE(AdManager::DisplayInterstitial(3, 1, AdManager::STAGE_COMPLETE));
}

}  // namespace

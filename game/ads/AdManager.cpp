/*
 * Gates interstitials behind a timer and level rules, and tracks full-screen ads from show to
 * close. Initialize hooks the network's ready event, whose handler loads the configuration and
 * creates the banner if enabled. Interstitial and rewarded requests both raise the shown event
 * before calling the network and the closed event from its callback. All state is static, so it
 * outlives scenes until Reset.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/publisher/BannerPosition.h"
#include "engine/publisher/IAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "game/level/LevelManager.h"

namespace {

// The test groups of "final_ad_test"; any other group plays by the default.
AdManager::AdConfiguration ConfigurationOfGroup(int group) {
  switch (group) {
    case 2: return {20, false, false};
    case 3: return {15, true, false};
    case 4: return {30, false, true};
    default: return {30, false, false};
  }
}

}  // namespace

// Seconds of real time; far enough in the past that the first request of a run passes the timer.
double AdManager::_lastInterstitialImpression = -1000.0;
AdManager::AdConfiguration AdManager::configuration;
bool AdManager::readyHandled = false;
std::function<double()> AdManager::clock;
int AdManager::fullScreenAdsShowing = 0;

void AdManager::Initialize() {
  engine::IAds& ads = engine::Publisher::Ads();
  ads.onReady.Remove(&AdManager::OnAdsReady);
  ads.onReady.Add(&AdManager::OnAdsReady);
  if (ads.IsReady()) OnAdsReady();
}

void AdManager::OnAdsReady() {
  // Readiness can arrive through the event and through Initialize's direct call; the flag keeps a
  // second arrival from creating another banner.
  if (readyHandled) return;
  readyHandled = true;
  configuration = GetCurrentConfiguration();
  engine::Log::Debug("AdManager config: interstitialTimer: " + std::to_string(configuration.interstitialTimer) +
                     " onlyStage1AdsExceptLevel2: " + (configuration.onlyStage1AdsExceptLevel2 ? "True" : "False"));
  if (configuration.bannerEnabled)
    engine::Publisher::Ads().CreateBanner(engine::Color(1.0f, 1.0f, 1.0f, 1.0f), engine::EBannerPosition::BottomCenter);
}

AdManager::AdConfiguration AdManager::GetCurrentConfiguration() {
  const std::string text = engine::Publisher::Analytics().GetRemoteVariable(AD_TEST_VARIABLE, std::string());
  // Text that yields no number falls back to the default group, which means 30 seconds, no stage
  // limit and no banner.
  return ConfigurationOfGroup(ParseInt(text, DefaultAdTestGroup));
}

int AdManager::ParseInt(const std::string& value, int defaultValue) {
  return engine::IAnalytics::ParseInt(value).value_or(defaultValue);
}

bool AdManager::DisplayInterstitial(int currentLevel, int currentStage, const std::string& source) {
  const double now = Now();
  // With a 30 second timer and a last impression at 100, a request at 129 is refused and one at
  // 130 passes.
  if (now < _lastInterstitialImpression + configuration.interstitialTimer) {
    engine::Log::Debug("AdManager: interstitial timer not met");
    return false;
  }
  if (currentLevel == 2 && configuration.onlyStage1AdsExceptLevel2) {
    engine::Log::Debug("AdManager: level 2 ads disabled");
    return false;
  }
  // With the flag set, level 3 passes at stage 1 but not at stage 2, while level 2 has already
  // been refused at every stage.
  if (currentStage != 1 && configuration.onlyStage1AdsExceptLevel2) {
    engine::Log::Debug("AdManager: only stage 1 ads");
    return false;
  }
  engine::IAds& ads = engine::Publisher::Ads();
  if (!ads.IsInterstitialAvailable()) return false;
  // Stamped only after every check has passed, so a refused request doesn't lengthen the wait. It
  // also precedes the show call, so the close callback's later stamp wins.
  _lastInterstitialImpression = now;
  FullScreenAdShown();
  ads.ShowInterstitial(source, [] {
    // Restarts the wait at the close: an ad opened at 100 and closed at 125 holds back the next
    // until 155 under a 30 second timer.
    _lastInterstitialImpression = Now();
    FullScreenAdClosed();
  });
  return true;
}

void AdManager::DisplayRewarded(const std::string& source, RewardedCallback rewardedCallback,
                                ClosedCallback closedCallback) {
  // Rewarded ads neither consult nor restart the interstitial timer.
  FullScreenAdShown();
  engine::Publisher::Ads().ShowRewarded(
      source,
      [rewardedCallback = std::move(rewardedCallback)](bool rewarded) {
        if (rewardedCallback) rewardedCallback(rewarded);
      },
      [closedCallback = std::move(closedCallback)] {
        // Runs before the count drops, so IsShowingFullScreenAd() is still true inside the
        // caller's callback.
        if (closedCallback) closedCallback();
        FullScreenAdClosed();
      });
}

void AdManager::FullScreenAdShown() {
  ++fullScreenAdsShowing;
  OnFullScreenAdShown.Raise();
}

// The network calls every closed callback exactly once, so the count comes back down to 0.
void AdManager::FullScreenAdClosed() {
  // The guard keeps the count from going negative when an ad closes after Reset has zeroed it.
  if (fullScreenAdsShowing > 0) --fullScreenAdsShowing;
  OnFullScreenAdClosed.Raise();
}

void AdManager::DisplayBanner() {
  if (!configuration.bannerEnabled) return;
  const Orvanta::LevelManager* levelManager = Orvanta::LevelManager::instance.Get();
  engine::Publisher::Ads().ShowBanner(levelManager ? levelManager->GetLevelIdForAnalytics(0) : std::string());
}

void AdManager::HideBanner() { engine::Publisher::Ads().HideBanner(); }

void AdManager::SetClock(std::function<double()> newClock) { clock = std::move(newClock); }

void AdManager::Reset() {
  engine::Publisher::Ads().onReady.Remove(&AdManager::OnAdsReady);
  _lastInterstitialImpression = -1000.0;
  configuration = AdConfiguration{};
  readyHandled = false;
  clock = nullptr;
  fullScreenAdsShowing = 0;
}

double AdManager::Now() {
  // An injected clock takes precedence over the world's. With neither, time is 0, which still
  // passes the timer on a first request.
  if (clock) return clock();
  const engine::World* world = engine::World::Current();
  return world ? world->time.realtimeSinceStartup : 0.0;
}

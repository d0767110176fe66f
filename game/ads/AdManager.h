#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

// The one place where the game decides whether an ad may be shown. Every interstitial request passes
// its rules; rewarded ads and the banner pass through it as thin wrappers, so that all ad traffic has
// one entry point. The configuration comes from the remote variable "final_ad_test" once the ad
// network reports ready; until then the default is in force. Nothing here is persisted.
class AdManager {
 public:
  struct AdConfiguration {
    int interstitialTimer = 30;  // seconds between an interstitial (its start or its close) and the next
    bool onlyStage1AdsExceptLevel2 = false;
    bool bannerEnabled = false;

    bool operator==(const AdConfiguration&) const = default;
  };

  static constexpr int DefaultAdTestGroup = 1;
  static constexpr const char* AD_TEST_VARIABLE = "final_ad_test";

  // Placements (the source text handed to the ad network).
  static constexpr const char* STAGE_COMPLETE = "stage_complete";
  static constexpr const char* LEVEL_COMPLETE_INTERSTITIAL = "level_complete_interstitial";
  static constexpr const char* LEVEL_COMPLETE_REWARDED = "level_complete_rewarded";
  static constexpr const char* VIP_CUSTOMER_REWARDED = "vipcustomer_rewarded";
  static constexpr const char* FREE_UPGRADE_PREFIX = "free_upgrade_";  // + "station", "decor" or "furniture"
  static constexpr const char* NEW_ITEM_UNLOCKED = "new_item_unlocked";

  using RewardedCallback = std::function<void(bool rewarded)>;
  using ClosedCallback = std::function<void()>;

  // A full-screen ad (interstitial or rewarded) shown through here goes up, and one comes down,
  // after its reward and closed callbacks; what counts on screen behind an ad waits for it.
  static inline engine::Event<> OnFullScreenAdShown;
  static inline engine::Event<> OnFullScreenAdClosed;
  static bool IsShowingFullScreenAd() { return fullScreenAdsShowing > 0; }

  // Listens for the ad network's ready event. Safe to call again (a reloaded scene does): it never
  // listens twice, and a network that is already ready configures at once.
  static void Initialize();

  static AdConfiguration GetCurrentConfiguration();
  static int ParseInt(const std::string& value, int defaultValue);
  static const AdConfiguration& Configuration() { return configuration; }

  // True when an interstitial was started. Refusals write their reason to the debug log.
  static bool DisplayInterstitial(int currentLevel, int currentStage, const std::string& source);
  // `rewardedCallback` gets the network's verdict (true only for a watched ad); either callback may be empty.
  static void DisplayRewarded(const std::string& source, RewardedCallback rewardedCallback,
                              ClosedCallback closedCallback);
  static void DisplayBanner();  // only when the configuration enables the banner
  static void HideBanner();     // always

  // Real seconds since start-up; by default the current world's clock.
  static void SetClock(std::function<double()> clock);
  // Back to the state of a fresh run (for tests).
  static void Reset();

  AdManager() = delete;

 private:
  static void OnAdsReady();
  static double Now();
  static void FullScreenAdShown();
  static void FullScreenAdClosed();

  static double _lastInterstitialImpression;
  static AdConfiguration configuration;
  static bool readyHandled;
  static std::function<double()> clock;
  static int fullScreenAdsShowing;
};

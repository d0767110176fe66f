#pragma once
#include <string>

namespace engine {

class JsonReader;

// How the built-in ad network behaves. Seconds are real seconds (unaffected by the time scale).
struct OfflineAdsSettings {
  float readyDelaySeconds = 2.0f;         // after start-up, before the network is ready
  float fill = 1.0f;                      // chance that loading finds an ad: 0 never, 1 always
  float retrySeconds = 10.0f;             // before an unfilled load is tried again
  float interstitialCloseSeconds = 3.0f;  // countdown before an interstitial can be closed
  float rewardedSeconds = 10.0f;          // watch time that earns the reward
  bool pauseGame = false;                 // time scale 0 while an ad shows
  bool consentApplies = false;
  std::string houseAdTitle = "Ad";  // what the full-screen ad shows: a house ad for the game itself
  std::string houseAdTagline;
  std::string crossPromotionTitle = "More games";  // the sibling game on the cross-promotion card
  std::string crossPromotionTagline;

  // Every field is optional under the names above; a value out of range stops with the field named.
  static OfflineAdsSettings FromJson(const JsonReader& reader);
};

}  // namespace engine

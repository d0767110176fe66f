/*
 * Builds the settings from JSON by starting with the struct's own defaults and passing each one to
 * the reader as the fallback for its field. A default therefore changes in the header alone, and a
 * configuration naming just a few fields leaves the others as they were.
 */
#include "engine/publisher/OfflineAdsSettings.h"

#include "engine/resources/JsonReader.h"

namespace engine {

namespace {
// Durations share a lower bound of 0 and have no upper one.
float Seconds(const JsonReader& reader, const char* field, float def) {
  return static_cast<float>(reader.OptionalNumberIn(field, def, 0.0, JsonReader::NO_LIMIT));
}
}  // namespace

OfflineAdsSettings OfflineAdsSettings::FromJson(const JsonReader& reader) {
  OfflineAdsSettings s;
  s.readyDelaySeconds = Seconds(reader, "readyDelaySeconds", s.readyDelaySeconds);
  // Bounded to 0 through 1 because OfflineAds::Load compares it with a random draw.
  s.fill = static_cast<float>(reader.OptionalNumberIn("fill", s.fill, 0.0, 1.0));
  s.retrySeconds = Seconds(reader, "retrySeconds", s.retrySeconds);
  s.interstitialCloseSeconds = Seconds(reader, "interstitialCloseSeconds", s.interstitialCloseSeconds);
  s.rewardedSeconds = Seconds(reader, "rewardedSeconds", s.rewardedSeconds);
  s.pauseGame = reader.OptionalBool("pauseGame", s.pauseGame);
  s.consentApplies = reader.OptionalBool("consentApplies", s.consentApplies);
  s.houseAdTitle = reader.OptionalString("houseAdTitle", s.houseAdTitle);
  s.houseAdTagline = reader.OptionalString("houseAdTagline", s.houseAdTagline);
  s.crossPromotionTitle = reader.OptionalString("crossPromotionTitle", s.crossPromotionTitle);
  s.crossPromotionTagline = reader.OptionalString("crossPromotionTagline", s.crossPromotionTagline);
  return s;
}

}  // namespace engine

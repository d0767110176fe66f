#include "engine/publisher/OfflineAdsSettings.h"

#include "engine/resources/JsonReader.h"

namespace engine {

namespace {
float Seconds(const JsonReader& reader, const char* field, float def) {
  const float value = reader.OptionalFloat(field, def);
  if (value < 0.0f) reader.Fail(field, "must not be negative");
  return value;
}
}  // namespace

OfflineAdsSettings OfflineAdsSettings::FromJson(const JsonReader& reader) {
  OfflineAdsSettings s;
  s.readyDelaySeconds = Seconds(reader, "readyDelaySeconds", s.readyDelaySeconds);
  s.fill = reader.OptionalFloat("fill", s.fill);
  if (s.fill < 0.0f || s.fill > 1.0f) reader.Fail("fill", "must be between 0 and 1");
  s.retrySeconds = Seconds(reader, "retrySeconds", s.retrySeconds);
  s.interstitialCloseSeconds = Seconds(reader, "interstitialCloseSeconds", s.interstitialCloseSeconds);
  s.rewardedSeconds = Seconds(reader, "rewardedSeconds", s.rewardedSeconds);
  s.pauseGame = reader.OptionalBool("pauseGame", s.pauseGame);
  s.consentApplies = reader.OptionalBool("consentApplies", s.consentApplies);
  return s;
}

}  // namespace engine

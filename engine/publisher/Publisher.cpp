/*
 * Answers requests for ads and analytics with whichever service is installed, or with a do-nothing
 * fallback while the pointer is null. The getters return references and choose afresh on each
 * call, so a reference kept across SetAds or SetAnalytics still points at the earlier service. The
 * pointers and fallbacks are function-local statics, built on first use.
 */
#include "engine/publisher/Publisher.h"

namespace engine {

namespace {
// Never has an ad: every show ends at once, unrewarded.
class NoAds : public IAds {
 public:
  bool IsReady() const override { return false; }
  void CreateBanner(Color, EBannerPosition) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  bool IsBannerShowing() const override { return false; }
  bool IsInterstitialAvailable() const override { return false; }
  void ShowInterstitial(const std::string&, ClosedCallback closed) override {
    if (closed) closed();
  }
  bool IsRewardedAvailable() const override { return false; }
  void ShowRewarded(const std::string&, RewardCallback rewarded, ClosedCallback closed) override {
    // Both callbacks run before this call returns, the result first and then the close, so a
    // caller waiting on either one carries on. An empty callback is skipped.
    if (rewarded) rewarded(false);
    if (closed) closed();
  }
  void ShowCrossPromotion(Rect) override {}
  void HideCrossPromotion() override {}
  bool ConsentApplies() const override { return false; }
  void ShowConsentScreen() override {}
};

class NoAnalytics : public IAnalytics {
 public:
  void CustomEvent(const std::string&, const Parameters&) override {}
  void LevelStarted(const std::string&) override {}
  void LevelSucceeded(const std::string&) override {}
  std::string GetAbGroup(const std::string&) override { return {}; }
  void ShowAbPanel() override {}
  std::optional<std::string> FindRemoteVariable(const std::string&) const override { return std::nullopt; }
};

NoAds& StandInAds() {
  static NoAds ads;
  return ads;
}

NoAnalytics& StandInAnalytics() {
  static NoAnalytics analytics;
  return analytics;
}

// Returns a reference to the pointer itself, so this one function serves both the read in Ads and
// the assignment in SetAds.
IAds*& InstalledAds() {
  static IAds* ads = nullptr;
  return ads;
}

IAnalytics*& InstalledAnalytics() {
  static IAnalytics* analytics = nullptr;
  return analytics;
}
}  // namespace

IAds& Publisher::Ads() { return InstalledAds() ? *InstalledAds() : StandInAds(); }

IAnalytics& Publisher::Analytics() { return InstalledAnalytics() ? *InstalledAnalytics() : StandInAnalytics(); }

void Publisher::SetAds(IAds* ads) { InstalledAds() = ads; }

void Publisher::SetAnalytics(IAnalytics* analytics) { InstalledAnalytics() = analytics; }

}  // namespace engine

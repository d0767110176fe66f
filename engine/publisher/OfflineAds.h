#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/publisher/AdOverlayScreen.h"
#include "engine/publisher/BannerStrip.h"
#include "engine/publisher/CrossPromotionPanel.h"
#include "engine/publisher/IAds.h"
#include "engine/publisher/OfflineAdsSettings.h"

namespace engine {

// The built-in ad network (world.Service<OfflineAds>()), needing no connection. It becomes ready
// `readyDelaySeconds` of real time after start-up; each ad kind then loads, finding an ad with
// chance `fill` and trying again `retrySeconds` later when it finds none. An ad is a full-screen
// overlay counting down in real time, so it runs while the game is paused:
// - interstitial: the close button shows when its countdown ends;
// - rewarded: the close button shows from the start; the reward is earned when the countdown ends.
//   Closing earlier calls the reward callback with false.
// On close the reward callback (rewarded ads only) comes first, then the closed callback. A show
// that cannot be served (not ready, no fill, another ad on screen) calls them at once: reward false,
// then closed. Every show is logged with its placement.
class OfflineAds : public Subsystem, public IAds {
 public:
  enum class EKind { Interstitial, Rewarded };

  explicit OfflineAds(World& world);
  ~OfflineAds() override;

  OfflineAdsSettings settings;

  bool IsReady() const override { return ready_; }

  void CreateBanner(Color background, EBannerPosition position) override;
  void ShowBanner(const std::string& placement) override;
  void HideBanner() override;
  bool IsBannerShowing() const override;

  bool IsInterstitialAvailable() const override;
  void ShowInterstitial(const std::string& placement, ClosedCallback closed) override;

  bool IsRewardedAvailable() const override;
  void ShowRewarded(const std::string& placement, RewardCallback rewarded, ClosedCallback closed) override;

  void ShowCrossPromotion(Rect screenRect) override;
  void HideCrossPromotion() override;
  bool IsCrossPromotionShowing() const;

  bool ConsentApplies() const override { return settings.consentApplies; }
  void ShowConsentScreen() override;

  // The ad on screen.
  bool IsShowingAd() const { return showing_.has_value(); }
  std::optional<EKind> ShowingKind() const;
  bool IsRewardEarned() const { return showing_ && showing_->earned; }
  AdOverlayScreen* Overlay() const { return overlay_.get(); }
  BannerStrip* Banner() const { return banner_.get(); }
  CrossPromotionPanel* CrossPromotion() const { return crossPromotion_.get(); }

  void OnAfterRoutines() override;

 private:
  struct Slot {
    bool loaded = false;
    double retryAt = 0.0;
  };
  struct ShowingAd {
    EKind kind;
    std::string placement;
    double duration;
    double elapsed = 0.0;
    long shownFrame;
    bool earned = false;
    bool pausedGame = false;
    RewardCallback rewarded;
    ClosedCallback closed;
  };

  double Now() const { return world_.time.realtimeSinceStartup; }
  Slot& SlotOf(EKind kind) { return kind == EKind::Interstitial ? interstitial_ : rewarded_; }
  const Slot& SlotOf(EKind kind) const { return kind == EKind::Interstitial ? interstitial_ : rewarded_; }
  bool IsAvailable(EKind kind) const;
  void Load(Slot& slot);
  void Show(EKind kind, const std::string& placement, RewardCallback rewarded, ClosedCallback closed);
  void Refuse(EKind kind, const std::string& placement, RewardCallback rewarded, ClosedCallback closed);
  void RefreshOverlay();
  void OnClosePressed();
  void Finish();
  AdOverlayScreen& EnsureOverlay();

  World& world_;
  bool ready_ = false;
  Slot interstitial_;
  Slot rewarded_;
  std::optional<ShowingAd> showing_;
  float savedTimeScale_ = 1.0f;
  std::unique_ptr<AdOverlayScreen> overlay_;
  std::unique_ptr<BannerStrip> banner_;
  std::unique_ptr<CrossPromotionPanel> crossPromotion_;
};

}  // namespace engine

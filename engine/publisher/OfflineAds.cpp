/*
 * Simulates an ad network with local screens, driven once per update by OnAfterRoutines. Each ad
 * kind has a slot that Load fills; Show empties the slot and puts the ad in showing_, the update
 * advances its clock, and Finish clears it, reloads the slot and calls back. Having showing_ set
 * is what keeps a second ad from starting. The banner and the cross-promotion live apart from this
 * cycle.
 */
#include "engine/publisher/OfflineAds.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/publisher/Publisher.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {
const char* NameOf(OfflineAds::EKind kind) {
  return kind == OfflineAds::EKind::Interstitial ? "interstitial" : "rewarded";
}

constexpr double EPSILON = 1e-6;  // float steps summed to a whole duration land a hair short of it
}  // namespace

OfflineAds::OfflineAds(World& world) : world_(world) {}

OfflineAds::~OfflineAds() {
  // Only the installed network unregisters itself; destroying one that has already been replaced
  // leaves its successor in place.
  if (&Publisher::Ads() == static_cast<IAds*>(this)) Publisher::SetAds(nullptr);
}

void OfflineAds::OnAfterRoutines() {
  const double now = Now();
  if (!ready_ && now + EPSILON >= settings.readyDelaySeconds) {
    ready_ = true;
    Log::Debug("OfflineAds: ready");
    // Both slots load before onReady is raised, so a listener can check availability or show an ad
    // straight from the event.
    Load(interstitial_);
    Load(rewarded_);
    onReady.Raise();
  }
  // A slot whose ad is on screen has an infinite retryAt, so this loop leaves it alone until
  // Finish reloads it.
  if (ready_)
    for (Slot* slot : {&interstitial_, &rewarded_})
      if (!slot->loaded && now + EPSILON >= slot->retryAt) Load(*slot);

  if (!showing_) return;
  if (!overlay_ || !overlay_->IsBuilt()) {
    // Something destroyed the screen under the ad: it is gone, unwatched.
    Finish();
    return;
  }
  // The frame that opened the ad adds nothing, as its delta covers time before the ad appeared.
  // Unscaled time keeps the countdown moving at time scale 0.
  if (world_.time.frameCount != showing_->shownFrame) showing_->elapsed += world_.time.unscaledDeltaTime;
  if (showing_->kind == EKind::Rewarded && showing_->elapsed + EPSILON >= showing_->duration) showing_->earned = true;
  // Refreshed before the keys are read, so the close button already reflects this frame's elapsed
  // time.
  RefreshOverlay();
  // On desktop, Escape (or a phone's back key) does what the close button does, once it shows.
  const Input& in = world_.input;
  if ((in.GetKeyDown(EKey::Escape) || in.GetKeyDown(EKey::Back)) && overlay_->IsCloseButtonShowing()) OnClosePressed();
}

bool OfflineAds::IsAvailable(EKind kind) const { return ready_ && !showing_ && SlotOf(kind).loaded; }

// Draws once for an ad. With fill 0.3, a random value of 0.2 loads one; 0.4 does not, and at
// second 12 with retrySeconds 10 the next try comes at second 22. A fill of 1 or more, or of 0 or
// less, is settled without using a random number.
void OfflineAds::Load(Slot& slot) {
  const float fill = settings.fill;
  slot.loaded = fill >= 1.0f || (fill > 0.0f && Random::Value() < fill);
  slot.retryAt = slot.loaded ? 0.0 : Now() + settings.retrySeconds;
}

bool OfflineAds::IsInterstitialAvailable() const { return IsAvailable(EKind::Interstitial); }

bool OfflineAds::IsRewardedAvailable() const { return IsAvailable(EKind::Rewarded); }

void OfflineAds::ShowInterstitial(const std::string& placement, ClosedCallback closed) {
  Show(EKind::Interstitial, placement, nullptr, std::move(closed));
}

void OfflineAds::ShowRewarded(const std::string& placement, RewardCallback rewarded, ClosedCallback closed) {
  Show(EKind::Rewarded, placement, std::move(rewarded), std::move(closed));
}

void OfflineAds::Show(EKind kind, const std::string& placement, RewardCallback rewarded, ClosedCallback closed) {
  if (!IsAvailable(kind)) {
    Refuse(kind, placement, std::move(rewarded), std::move(closed));
    return;
  }
  Slot& slot = SlotOf(kind);
  // The ad is spent on showing, not on closing, so the slot stays empty for as long as the ad is
  // up.
  slot.loaded = false;
  slot.retryAt = std::numeric_limits<double>::infinity();  // the next one loads when this one closes

  const double duration = kind == EKind::Interstitial ? settings.interstitialCloseSeconds : settings.rewardedSeconds;
  // showing_ must be set before RefreshOverlay, which reads it unchecked. The pause setting is
  // copied into the ad, so changing it while the ad is up does not affect whether Finish restores
  // the time scale.
  showing_ = ShowingAd{kind,
                       placement,
                       duration,
                       0.0,
                       world_.time.frameCount,
                       false,
                       settings.pauseGame,
                       std::move(rewarded),
                       std::move(closed)};
  if (settings.pauseGame) {
    savedTimeScale_ = world_.time.timeScale;
    world_.time.timeScale = 0.0f;
  }
  EnsureOverlay().Show(settings.houseAdTitle, settings.houseAdTagline, placement);
  RefreshOverlay();
  Log::Debug(std::string("OfflineAds: ") + NameOf(kind) + " shown: " + placement);
}

// Runs the callbacks inside the show call itself, so a caller must be prepared for them before
// ShowInterstitial or ShowRewarded returns.
void OfflineAds::Refuse(EKind kind, const std::string& placement, RewardCallback rewarded, ClosedCallback closed) {
  Log::Warning(std::string("OfflineAds: no ") + NameOf(kind) + " ad to show: " + placement);
  if (rewarded) rewarded(false);
  if (closed) closed();
}

AdOverlayScreen& OfflineAds::EnsureOverlay() {
  // An overlay whose objects were destroyed is replaced by a new one. The close handler is added
  // only here, once per overlay, so reusing one does not stack handlers.
  if (!overlay_ || !overlay_->IsBuilt()) {
    overlay_ = std::make_unique<AdOverlayScreen>(world_);
    overlay_->CloseButton()->onClick.Add([this] { OnClosePressed(); });
  }
  return *overlay_;
}

void OfflineAds::RefreshOverlay() {
  const ShowingAd& ad = *showing_;
  // Rounds up so that the last second reads 1, not 0. Taking EPSILON off first absorbs float
  // error: with duration 3 and elapsed 1.9999999 the remainder 1.0000001 shows as 1 instead of 2.
  const int secondsLeft = static_cast<int>(std::ceil(std::max(0.0, ad.duration - ad.elapsed) - EPSILON));
  if (ad.kind == EKind::Interstitial) {
    const bool closable = secondsLeft <= 0;
    overlay_->SetCountdown(closable ? "" : "Close in " + std::to_string(secondsLeft));
    overlay_->SetCloseButton(closable, "Close");
  } else {
    // The minimum of 1 matters when rewardedSeconds is 0: Show refreshes before the update has
    // marked the reward as earned, and the text would otherwise read "Reward in 0".
    overlay_->SetCountdown(ad.earned ? "Reward earned" : "Reward in " + std::to_string(std::max(secondsLeft, 1)));
    overlay_->SetCloseButton(true, ad.earned ? "Close" : "Skip");
  }
}

void OfflineAds::OnClosePressed() {
  if (!showing_) return;
  // An interstitial ignores a press before its countdown ends, using the same tolerance as the
  // display. A rewarded ad may close at any time, and the earned flag decides what its callback
  // hears.
  if (showing_->kind == EKind::Interstitial && showing_->elapsed + EPSILON < showing_->duration) return;
  Finish();
}

void OfflineAds::Finish() {
  // The ad is moved out and showing_ cleared first, because a callback may call Show, which
  // refuses while showing_ is set and then overwrites it. The time scale is restored and the slot
  // reloaded before the callbacks for the same reason: the next ad must save the game's own scale,
  // not 0, and may be of the same kind.
  ShowingAd ad = std::move(*showing_);
  showing_.reset();
  if (overlay_) overlay_->Hide();
  if (ad.pausedGame) world_.time.timeScale = savedTimeScale_;
  Load(SlotOf(ad.kind));
  Log::Debug(std::string("OfflineAds: ") + NameOf(ad.kind) + " closed: " + ad.placement +
             (ad.kind == EKind::Rewarded ? (ad.earned ? " (rewarded)" : " (skipped)") : ""));
  // Callbacks last: they may show the next ad at once.
  if (ad.kind == EKind::Rewarded && ad.rewarded) ad.rewarded(ad.earned);
  if (ad.closed) ad.closed();
}

std::optional<OfflineAds::EKind> OfflineAds::ShowingKind() const {
  return showing_ ? std::optional<EKind>(showing_->kind) : std::nullopt;
}

void OfflineAds::CreateBanner(Color background, EBannerPosition position) {
  // The state and placement are read from the old banner before it is replaced, so a visible
  // banner stays visible with its new colour and position.
  const bool wasShowing = IsBannerShowing();
  const std::string placement = banner_ ? banner_->PlacementText() : std::string();
  banner_ = std::make_unique<BannerStrip>(world_, background, position);
  Log::Debug("OfflineAds: banner created");
  if (wasShowing) banner_->Show(placement);
}

void OfflineAds::ShowBanner(const std::string& placement) {
  // A banner whose objects were destroyed is treated like one that was never created: this call
  // has no colour or position to rebuild it from.
  if (!banner_ || !banner_->IsBuilt()) {
    Log::Warning("OfflineAds: banner shown before it was created: " + placement);
    return;
  }
  banner_->Show(placement);
  Log::Debug("OfflineAds: banner shown: " + placement);
}

void OfflineAds::HideBanner() {
  if (banner_) banner_->Hide();
}

bool OfflineAds::IsBannerShowing() const { return banner_ && banner_->IsShowing(); }

void OfflineAds::ShowCrossPromotion(Rect screenRect) {
  // Built on first use and again if its objects were destroyed. The titles are read from settings
  // only at that point, so a later change to them does not reach a panel that still stands.
  if (!crossPromotion_ || !crossPromotion_->IsBuilt())
    crossPromotion_ =
        std::make_unique<CrossPromotionPanel>(world_, settings.crossPromotionTitle, settings.crossPromotionTagline);
  crossPromotion_->Show(screenRect);
  Log::Debug("OfflineAds: cross-promotion shown");
}

void OfflineAds::HideCrossPromotion() {
  if (crossPromotion_) crossPromotion_->Hide();
}

bool OfflineAds::IsCrossPromotionShowing() const { return crossPromotion_ && crossPromotion_->IsShowing(); }

void OfflineAds::ShowConsentScreen() { Log::Debug("OfflineAds: consent screen: nothing to ask offline"); }

}  // namespace engine

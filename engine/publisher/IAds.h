#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/publisher/BannerPosition.h"
#include "engine/ui/Rect.h"

namespace engine {

// The ad network as the game sees it. Every callback comes on the main thread. Whatever happens,
// a show call ends with exactly one call of its closed callback; a rewarded show also calls its
// reward callback exactly once, before the closed one, with true only when the reward was earned.
class IAds {
 public:
  using ClosedCallback = std::function<void()>;
  using RewardCallback = std::function<void(bool rewarded)>;

  virtual ~IAds() = default;

  Event<> onReady;  // raised once, when the network is ready to serve ads
  virtual bool IsReady() const = 0;

  virtual void CreateBanner(Color background, EBannerPosition position) = 0;
  virtual void ShowBanner(const std::string& placement) = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerShowing() const = 0;

  virtual bool IsInterstitialAvailable() const = 0;
  virtual void ShowInterstitial(const std::string& placement, ClosedCallback closed) = 0;

  virtual bool IsRewardedAvailable() const = 0;
  virtual void ShowRewarded(const std::string& placement, RewardCallback rewarded, ClosedCallback closed) = 0;

  // `screenRect` in screen pixels, origin bottom-left.
  virtual void ShowCrossPromotion(Rect screenRect) = 0;
  virtual void HideCrossPromotion() = 0;

  virtual bool ConsentApplies() const = 0;
  virtual void ShowConsentScreen() = 0;
};

}  // namespace engine

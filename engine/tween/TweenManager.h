#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

// The world's tweens: owns them and advances them after routines and delayed calls, each in
// scaled or unscaled time. A tween made during an update waits for the next one.
class TweenManager final : public Subsystem {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the current world.
  static TweenManager& Current();

  template <class TweenType, class... Args>
  TweenType& Create(Args&&... args);

  void Update(float scaledDelta, float unscaledDelta);
  int KillTweensOf(const void* target, bool complete = false);
  void KillAll(bool complete = false);
  int ActiveCount() const;  // tweens and sequences not inside a sequence

  void OnAfterRoutines() override;

 private:
  friend class Sequence;
  std::unique_ptr<Tween> Release(Tween& tween);

  World& world_;
  std::vector<std::unique_ptr<Tween>> tweens_;  // a slot empties when its tween joins a sequence
};

template <class TweenType, class... Args>
TweenType& TweenManager::Create(Args&&... args) {
  auto tween = std::make_unique<TweenType>(std::forward<Args>(args)...);
  TweenType& ref = *tween;
  tweens_.push_back(std::move(tween));
  return ref;
}

}  // namespace engine

#pragma once
#include <functional>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenTraits.h"

namespace engine {

// Drives one value through a getter and a setter, from the value it finds when it starts to `end`.
template <Tweenable T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  // The change that takes a start to an end, in place of the straight difference (angles take
  // the shorter way round, for one).
  using Difference = T (*)(const T& from, const T& to);
  // An offset from the start for each eased progress; with one, the end is not used.
  using Wave = std::function<T(float progress)>;

  ValueTween(TweenTarget target, Getter getter, Setter setter, T end, float duration)
      : Tween(std::move(target), duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        endSetting_(end),
        start_(end),
        end_(end),
        change_(TweenTraits<T>::Delta(end, end)) {}

  // The target jumps to `value` now, and every loop starts from it.
  void From(const T& value) {
    hasFrom_ = true;
    start_ = value;
    if (IsActive() && Target().Alive()) setter_(value);
  }
  // The end is an offset from the start.
  void SetRelative(bool relative) { relative_ = relative; }
  void SetDifference(Difference difference) { difference_ = difference; }
  void SetWave(Wave wave) { wave_ = std::move(wave); }

 private:
  void Begin() override {
    if (!hasFrom_) start_ = getter_();
    if (relative_) {
      change_ = endSetting_;
      end_ = TweenTraits<T>::Advance(start_, change_, 1.0f);
    } else {
      end_ = endSetting_;
      change_ = difference_ ? difference_(start_, end_) : TweenTraits<T>::Delta(start_, end_);
    }
  }

  void Render(std::int64_t loop, float /*from*/, float to, bool /*entering*/) override {
    const float progress = duration_ > 0.0f ? to / duration_ : 1.0f;
    const bool backwards = loopType == ELoopType::Yoyo && loop % 2 != 0;
    const float eased = Ease(ease, backwards ? 1.0f - progress : progress);
    const float steps = loopType == ELoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    setter_(ValueAt(steps + eased));
  }

  void ResetToStart() override {
    if (Started() && IsActive() && Target().Alive()) setter_(start_);
    Tween::ResetToStart();
  }

  T ValueAt(float amount) const {
    if (wave_) return TweenTraits<T>::Advance(start_, wave_(amount), 1.0f);
    // The ends exactly, not as a sum that rounds.
    if (amount == 0.0f) return start_;
    if (amount == 1.0f) return end_;
    return TweenTraits<T>::Advance(start_, change_, amount);
  }

  Getter getter_;
  Setter setter_;
  Wave wave_;
  Difference difference_ = nullptr;
  T endSetting_;
  T start_;
  T end_;
  T change_;
  bool hasFrom_ = false;
  bool relative_ = false;
};

}  // namespace engine

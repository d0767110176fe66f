#pragma once
#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

// What every tween handle offers. A handle does not own its tween and is safe to keep: once the
// tween is gone every call does nothing and the queries read false. Settings chain:
//   DoMove(t, p, 1).SetEase(EEase::InOutSine).SetDelay(0.5f).OnComplete([] { ... });
template <class Self>
class TweenControls {
 public:
  TweenControls() = default;
  explicit TweenControls(Tween* tween) : tween_(tween) {}

  Tween* Get() const { return tween_.Get(); }
  bool IsActive() const { return Get() && Get()->IsActive(); }
  bool IsPlaying() const { return Get() && Get()->IsPlaying(); }

  Self SetEase(EEase ease) {
    return With([&](Tween& t) { t.ease = ease; });
  }
  Self SetDelay(float seconds) {
    return With([&](Tween& t) { t.delay = std::max(seconds, 0.0f); });
  }
  // `count` -1 loops for ever; 0 plays once, like 1.
  Self SetLoops(int count, ELoopType type = ELoopType::Restart) {
    return With([&](Tween& t) {
      t.loops = count < 0 ? -1 : std::max(count, 1);
      t.loopType = type;
    });
  }
  Self SetUpdate(bool unscaledTime) {
    return With([&](Tween& t) { t.unscaledTime = unscaledTime; });
  }
  Self SetAutoKill(bool autoKill) {
    return With([&](Tween& t) { t.autoKill = autoKill; });
  }
  // Killed silently once `owner` (a scene object or component) is destroyed, like a tween whose
  // target is: every looping tween and sequence is linked to what made it.
  Self SetLink(TweenTarget owner) {
    return With([&](Tween& t) { t.SetLink(std::move(owner)); });
  }
  Self OnStart(std::function<void()> callback) {
    return With([&](Tween& t) { t.onStart = std::move(callback); });
  }
  Self OnUpdate(std::function<void()> callback) {
    return With([&](Tween& t) { t.onUpdate = std::move(callback); });
  }
  Self OnComplete(std::function<void()> callback) {
    return With([&](Tween& t) { t.onComplete = std::move(callback); });
  }
  Self OnKill(std::function<void()> callback) {
    return With([&](Tween& t) { t.onKill = std::move(callback); });
  }

  Self Pause() {
    return With([](Tween& t) { t.Pause(); });
  }
  Self Play() {
    return With([](Tween& t) { t.Play(); });
  }
  Self Restart() {
    return With([](Tween& t) { t.Restart(); });
  }
  void Complete() {
    With([](Tween& t) { t.Complete(); });
  }
  void Kill(bool complete = false) {
    With([&](Tween& t) { t.Kill(complete); });
  }

 private:
  template <class F>
  Self With(F&& change) {
    if (Tween* t = Get(); t && t->IsActive()) change(*t);
    return static_cast<const Self&>(*this);
  }

  Ref<Tween> tween_;
};

}  // namespace engine

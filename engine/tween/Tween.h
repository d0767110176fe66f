#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Tracked.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class Sequence;

// A timeline: a delay, then `loops` runs of one loop each. The TweenManager owns it, or the
// sequence it was added to; game code holds a handle (TweenHandle and friends), never a pointer.
// The settings are plain fields; make them before the first update (and before adding the tween
// to a sequence, which measures it then).
class Tween : public Tracked {
 public:
  Tween(TweenTarget target, float duration);
  ~Tween() override;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  EEase ease = EEase::OutQuad;
  float delay = 0.0f;  // before the first loop only
  int loops = 1;       // -1: endless
  ELoopType loopType = ELoopType::Restart;
  bool unscaledTime = false;
  bool autoKill = true;
  std::function<void()> onStart;   // once, when the start value is read (after the delay)
  std::function<void()> onUpdate;  // after each update that wrote the value
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // Control from game code; a tween inside a sequence ignores these (the sequence drives it).
  void Pause();
  void Play();
  void Restart();  // back to the start, delay included, keeping the start value read before
  void Complete();
  void Kill(bool complete = false);
  // Ties the tween to what owns it: gone with `owner` as with its target, silently. For sequences,
  // which drive no target of their own, and for tweens that should end with their maker.
  void SetLink(TweenTarget owner) { link_ = std::move(owner); }

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_ && !completed_; }
  bool IsComplete() const { return completed_; }
  bool IsNested() const { return parent_ != nullptr; }
  float Duration() const { return duration_; }  // of one loop
  float Span() const;                           // the delay and every loop; infinite when endless
  const TweenTarget& Target() const { return target_; }

  // Moves the clock by `delta` seconds; the manager calls this once per frame.
  void Advance(float delta);
  // Kills this tween, or the ones inside it, that drive `target`; returns how many.
  virtual int KillTweensOf(const void* target, bool complete);

 protected:
  virtual void Begin() {}
  // Shows loop `loop` at `to` seconds into it, coming from `from`. `entering`: the loop was not
  // shown before this call, and `from` is the end it came in by.
  virtual void Render(std::int64_t loop, float from, float to, bool entering) = 0;
  // Writes the start value back and forgets the time played.
  virtual void ResetToStart();
  virtual void OnKilled() {}
  bool Started() const { return started_; }
  // True once killed; a target that has gone kills the tween here, silently.
  bool Halted();

  float duration_;

 private:
  friend class Sequence;
  void Goto(double time);  // seconds since play began, delay included
  void Arrive(std::int64_t loop, float loopTime, bool done);
  void MoveTo(std::int64_t loop, float loopTime);
  void MarkKilled(bool notify);
  static void Fire(const std::function<void()>& callback);

  TweenTarget target_;
  TweenTarget link_;
  Sequence* parent_ = nullptr;
  double elapsed_ = 0.0;
  std::int64_t currentLoop_ = 0;
  float loopTime_ = 0.0f;
  bool playing_ = true;
  bool started_ = false;
  bool rendered_ = false;
  bool completed_ = false;
  bool killed_ = false;
};

}  // namespace engine

/*
 * Runs the clock shared by plain tweens and sequences. Advance, or a parent sequence, calls Goto,
 * which splits the time into a loop number and a time within that loop; Arrive then fires the
 * callbacks around MoveTo, which has the subclass Render the change. Callbacks may kill the tween,
 * so killed_ is tested again between these steps.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(TweenTarget target, float duration) : duration_(std::max(duration, 0.0f)), target_(std::move(target)) {}

Tween::~Tween() = default;

float Tween::Span() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return delay + duration_ * static_cast<float>(std::max(loops, 1));
}

void Tween::Pause() {
  if (!parent_) playing_ = false;
}

void Tween::Play() {
  if (!parent_) playing_ = true;
}

void Tween::Restart() {
  if (killed_ || parent_) return;
  ResetToStart();
  playing_ = true;
}

void Tween::Complete() {
  if (killed_ || parent_ || completed_) return;
  // With 3 loops the last index is 2 and the clock moves to the delay plus three durations; an
  // endless tween finishes the loop it is in.
  const std::int64_t last = loops >= 0 ? std::max(loops, 1) - 1 : currentLoop_;
  elapsed_ = delay + static_cast<double>(duration_) * static_cast<double>(last + 1);
  Arrive(last, duration_, true);
}

void Tween::Kill(bool complete) {
  if (killed_ || parent_) return;
  if (complete) Complete();
  if (!killed_) MarkKilled(true);
}

int Tween::KillTweensOf(const void* target, bool complete) {
  if (killed_ || !target || target_.Id() != target) return 0;
  // Kill ignores a nested tween, so it is marked directly, and `complete` has no effect on it.
  if (parent_) MarkKilled(true);
  else Kill(complete);
  return 1;
}

void Tween::Advance(float delta) {
  if (Halted() || !playing_ || completed_) return;
  Goto(elapsed_ + delta);
}

void Tween::ResetToStart() {
  elapsed_ = 0.0;
  currentLoop_ = 0;
  loopTime_ = 0.0f;
  rendered_ = false;
  completed_ = false;
}

bool Tween::Halted() {
  if (!killed_ && (!target_.Alive() || !link_.Alive())) MarkKilled(false);
  return killed_;
}

void Tween::Goto(double time) {
  if (Halted()) return;
  elapsed_ = std::max(time, 0.0);
  if (elapsed_ < delay) {
    // Only a sequence playing backwards brings a started tween back into its delay.
    if (rendered_) MoveTo(0, 0.0f);
    completed_ = false;
    return;
  }
  const int lastLoop = std::max(loops, 1) - 1;
  // Avoids dividing by zero below: a tween without duration completes as soon as its delay is
  // over, even an endless one.
  if (duration_ <= 0.0f) return Arrive(loops < 0 ? 0 : lastLoop, duration_, true);
  // With delay 0.5, duration 2 and 3 loops, time 5 gives whole = 2 and 0.5 s into that loop; time
  // 6.5 gives 3, past the last index 2, and completes.
  const double whole = std::floor((elapsed_ - delay) / duration_);
  if (loops >= 0 && whole > lastLoop) return Arrive(lastLoop, duration_, true);
  const double inLoop = elapsed_ - delay - whole * duration_;
  Arrive(static_cast<std::int64_t>(whole), std::clamp(static_cast<float>(inLoop), 0.0f, duration_), false);
}

void Tween::Arrive(std::int64_t loop, float loopTime, bool done) {
  if (!started_) {
    started_ = true;
    Begin();
    Fire(onStart);
    if (Halted()) return;
  }
  MoveTo(loop, loopTime);
  if (Halted()) return;
  Fire(onUpdate);
  if (Halted()) return;
  if (!done) {
    // A sequence may bring a finished tween back into play; clearing this lets onComplete fire on
    // the next arrival at the end.
    completed_ = false;
    return;
  }
  if (completed_) return;
  completed_ = true;
  Fire(onComplete);
  // A nested tween stays alive after completing, because its sequence may play it again in a later
  // loop.
  if (!killed_ && autoKill && !parent_) MarkKilled(true);
}

void Tween::MoveTo(std::int64_t loop, float loopTime) {
  if (!rendered_) {
    Render(loop, 0.0f, loopTime, true);
  } else if (loop == currentLoop_) {
    Render(loop, loopTime_, loopTime, false);
  } else {
    // Finish the loop being left at the end it leaves by, then come into the new one.
    const bool forward = loop > currentLoop_;
    // Going from 0.9 in loop 0 to 0.2 in loop 1 of a 1 s tween renders 0.9 to 1, then 0 to 0.2.
    // Loops jumped over entirely are not rendered.
    Render(currentLoop_, loopTime_, forward ? duration_ : 0.0f, false);
    if (killed_) return;
    Render(loop, forward ? 0.0f : duration_, loopTime, true);
  }
  rendered_ = true;
  currentLoop_ = loop;
  loopTime_ = loopTime;
}

void Tween::MarkKilled(bool notify) {
  if (killed_) return;
  // Set before OnKilled and onKill run, so a Kill call from inside them returns at once.
  killed_ = true;
  OnKilled();
  if (notify) Fire(onKill);
}

void Tween::Fire(const std::function<void()>& callback) {
  if (!callback) return;
  // A copy: the callback may replace itself while it runs.
  const std::function<void()> call = callback;
  call();
}

}  // namespace engine

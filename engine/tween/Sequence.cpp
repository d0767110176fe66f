/*
 * Keeps a timeline of child tweens and callbacks sorted by start time and plays it by setting the
 * children's clocks directly. Adding a tween goes through Adopt, which takes ownership from the
 * manager, and Place, which keeps the order. During play the Tween base calls Render with a slice
 * of one loop; LocalTime turns its ends into eased timeline seconds, and RenderForward or
 * RenderBackward moves the items that the slice touches.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence::Sequence(TweenManager& manager) : Tween(TweenTarget(), 0.0f), manager_(manager) { ease = EEase::Linear; }

Sequence::~Sequence() = default;

bool Sequence::Append(Tween& tween) {
  // Read before Adopt, which lengthens duration_. Appending spans of 0.3 and 0.5 puts the second
  // at 0.3 and leaves duration_ at 0.8. A refused tween leaves lastStart_ alone, so a later Join
  // keeps its anchor.
  const float at = duration_;
  if (!Adopt(tween, at)) return false;
  lastStart_ = at;
  return true;
}

bool Sequence::Join(Tween& tween) { return Adopt(tween, lastStart_); }

bool Sequence::Insert(float at, Tween& tween) { return Adopt(tween, std::max(at, 0.0f)); }

void Sequence::AppendInterval(float seconds) {
  // A Join after an interval starts where the gap begins, not where it ends.
  lastStart_ = duration_;
  duration_ += std::max(seconds, 0.0f);
}

void Sequence::AppendCallback(std::function<void()> callback) { InsertCallback(duration_, std::move(callback)); }

void Sequence::InsertCallback(float at, std::function<void()> callback) {
  Item item;
  item.start = std::max(at, 0.0f);
  item.callback = std::move(callback);
  duration_ = std::max(duration_, item.start);
  Place(std::move(item));
}

bool Sequence::Adopt(Tween& tween, float at) {
  bool free = !tween.killed_ && !tween.parent_;
  // Walks up through the enclosing sequences: adopting one of them would make a sequence own
  // itself through its children.
  for (const Tween* t = this; t && free; t = t->parent_) free = t != &tween;
  std::unique_ptr<Tween> owned = free ? manager_.Release(tween) : nullptr;
  if (!owned) {
    Log::Warning("Tween not added to the sequence: it is killed, already in a sequence, or the sequence itself");
    return false;
  }
  owned->parent_ = this;
  // Must come before Span(), which is infinite for an endless tween and would make duration_
  // infinite too.
  if (owned->loops < 0) owned->loops = 1;
  Item item;
  item.start = at;
  item.span = owned->Span();
  item.tween = std::move(owned);
  duration_ = std::max(duration_, item.start + item.span);
  Place(std::move(item));
  return true;
}

void Sequence::Place(Item item) {
  // upper_bound lands after items with an equal start, so ties stay in the order added.
  const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                   [](float start, const Item& i) { return start < i.start; });
  items_.insert(at, std::move(item));
}

int Sequence::KillTweensOf(const void* target, bool complete) {
  int killed = 0;
  for (Item& item : items_)
    if (item.tween) killed += item.tween->KillTweensOf(target, complete);
  return killed;
}

float Sequence::LocalTime(float loopTime, bool backwards) const {
  const float t = backwards ? duration_ - loopTime : loopTime;
  // The zero check also keeps the division below from dividing by zero. Backwards, 0.5 s into a 2
  // s loop is timeline second 1.5 before easing.
  if (ease == EEase::Linear || duration_ <= 0.0f) return t;
  return Ease(ease, t / duration_) * duration_;
}

void Sequence::Render(std::int64_t loop, float from, float to, bool entering) {
  const bool yoyo = loopType == ELoopType::Yoyo;
  const bool backwards = yoyo && loop % 2 != 0;
  // Children still hold their end state from the previous loop, so they go back before the new
  // loop's first slice is shown.
  if (entering && from <= 0.0f && loop > 0 && !yoyo) RewindItems();
  // A yoyo turn comes back through the point it just reached: what sits there has run already.
  const bool inclusive = entering && (loop == 0 || !yoyo);
  const float a = LocalTime(from, backwards);
  const float b = LocalTime(to, backwards);
  // Direction comes from the eased times rather than the loop, because an overshooting curve can
  // run back within a forward loop.
  if (b >= a) RenderForward(a, b, inclusive);
  else RenderBackward(a, b, inclusive);
}

void Sequence::RenderForward(float from, float to, bool inclusive) {
  for (Item& item : items_) {
    if (Halted()) return;
    if (!item.tween) {
      // The slice excludes its start and includes its end, so a callback at 0.5 fires in the slice
      // 0 to 0.5 and not again in 0.5 to 1.
      if ((from < item.start && item.start <= to) || (inclusive && item.start == from)) Fire(item.callback);
      continue;
    }
    const float end = item.start + item.span;
    // A tween that ends inside the slice still gets its final position: with start 1 and span 0.5,
    // the slice 1.4 to 1.6 sends it to 0.5.
    const bool reached = to >= item.start && (from < end || (inclusive && from <= end));
    if (reached && !item.tween->killed_) item.tween->Goto(std::clamp(to - item.start, 0.0f, item.span));
  }
}

void Sequence::RenderBackward(float from, float to, bool inclusive) {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // Checked for each item, since a callback or child just run may have killed this sequence.
    if (Halted()) return;
    Item& item = *it;
    if (!item.tween) {
      if ((to <= item.start && item.start < from) || (inclusive && item.start == from)) Fire(item.callback);
      continue;
    }
    const float end = item.start + item.span;
    // Mirrors the forward test: with start 1, the slice 1.2 to 0.8 still sends the tween to 0.
    const bool reached = to <= end && (from > item.start || (inclusive && from >= item.start));
    if (reached && !item.tween->killed_) item.tween->Goto(std::clamp(to - item.start, 0.0f, item.span));
  }
}

void Sequence::RewindItems() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->tween && !it->tween->killed_) it->tween->ResetToStart();
}

void Sequence::ResetToStart() {
  RewindItems();
  Tween::ResetToStart();
}

void Sequence::OnKilled() {
  // Children end without their onKill; a nested sequence passes this on to its own items.
  for (Item& item : items_)
    if (item.tween) item.tween->MarkKilled(false);
}

}  // namespace engine

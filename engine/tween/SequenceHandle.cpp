/*
 * Forwards timeline-building calls to the sequence behind the handle and returns a copy of the
 * handle, so calls chain even when nothing was added.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Callers test their own sequence first, so the warning appears only when the sequence is active
// and the added tween is gone.
bool Missing(Tween* tween) {
  if (!tween) Log::Warning("Tween not added to the sequence: it is gone");
  return !tween;
}
}  // namespace

// The downcast holds because a non-empty handle can only be constructed from a Sequence pointer. A
// killed sequence counts as none.
Sequence* SequenceHandle::Typed() const {
  Tween* t = Get();
  return t && t->IsActive() ? static_cast<Sequence*>(t) : nullptr;
}

SequenceHandle SequenceHandle::Append(TweenHandle tween) {
  if (Sequence* s = Typed(); s && !Missing(tween.Get())) s->Append(*tween.Get());
  return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) {
  if (Sequence* s = Typed(); s && !Missing(tween.Get())) s->Join(*tween.Get());
  return *this;
}

SequenceHandle SequenceHandle::Insert(float at, TweenHandle tween) {
  if (Sequence* s = Typed(); s && !Missing(tween.Get())) s->Insert(at, *tween.Get());
  return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) {
  if (Sequence* s = Typed()) s->AppendInterval(seconds);
  return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) {
  if (Sequence* s = Typed()) s->AppendCallback(std::move(callback));
  return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float at, std::function<void()> callback) {
  if (Sequence* s = Typed()) s->InsertCallback(at, std::move(callback));
  return *this;
}

}  // namespace engine

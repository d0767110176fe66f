/*
 * Runs coroutines frame by frame. Start takes over a coroutine and runs it to its first co_await,
 * where await_transform records in the promise what it waits for; RunDue later tests the entries
 * with IsDue and resumes those that are ready. Entries are looked up by id, since resuming can
 * start routines and move the vector's contents. Stopped entries stay in place until Compact
 * removes them at the end of a pass, so index loops stay valid.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing gives access to the active exception and its text. Once it is swallowed here, the
    // coroutine goes to its final suspend point and Resume frees it like a finished one.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed");
  }
}

Routine::promise_type::Awaiter Routine::promise_type::Suspend(EWait kind, double untilValue) {
  wait = kind;
  until = untilValue;
  if (scheduler) {
    // IsDue compares the frame and the pass of the suspension, so a routine that loops on
    // NextFrame or EndOfFrame resumes once a frame.
    suspendFrame = scheduler->GetTime().frameCount;
    suspendedAtEndOfFrame = scheduler->InEndOfFramePass();
  }
  return Awaiter{this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
  return Suspend(EWait::Seconds, (scheduler ? scheduler->GetTime().time : 0.0) + w.seconds);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  return Suspend(EWait::RealSeconds, (scheduler ? scheduler->GetTime().realtimeSinceStartup : 0.0) + w.seconds);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  return Suspend(EWait::NextFrame, 0.0);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
  return Suspend(EWait::EndOfFrame, 0.0);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  condition = std::move(w.condition);
  return Suspend(EWait::Until, 0.0);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
  Awaiter a = Suspend(EWait::Routine, 0.0);
  // The child gets the parent's owner, so StopAllOf ends both. It may already finish inside Start;
  // the parent still suspends and resumes in a later pass. An id of 0 matches no entry and counts
  // as finished.
  waitFor = scheduler ? scheduler->Start(std::move(child), owner).id : 0;
  return a;
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // The coroutine is still at its initial suspend, so the promise is filled in before the first
  // wait reads the clock.
  h.promise().scheduler = this;
  h.promise().owner = owner;
  const std::uint64_t id = ++nextId_;
  entries_.push_back(Entry{id, h, owner});
  Resume(id);
  return RoutineHandle{id};
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
  // Ids only grow and Compact keeps the order, so entries_ is sorted by id and can be searched by
  // halves.
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, std::uint64_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

void RoutineScheduler::Resume(std::uint64_t id) {
  Entry* e = Find(id);
  if (!e || e->stopped || !e->handle) return;
  Routine::Handle h = e->handle;
  // While this is set, Stop only marks the entry, because a frame must not be destroyed while it
  // executes. A routine that stops itself is freed below, once it has suspended.
  e->running = true;
  h.resume();
  e = Find(id);  // resuming may have started routines and moved the entries
  e->running = false;
  if (h.done() || e->stopped) {
    h.destroy();
    e->handle = {};
    e->stopped = true;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Entry* e = Find(handle.id);
  if (!e || e->stopped) return;
  e->stopped = true;
  if (!e->running && e->handle) {
    e->handle.destroy();
    e->handle = {};
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].owner == owner) Stop(RoutineHandle{entries_[i].id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = Find(handle.id);
  return e && !e->stopped;
}

bool RoutineScheduler::IsDue(const Routine::promise_type& p, bool endOfFrame) const {
  const bool earlierFrame = p.suspendFrame < time_.frameCount;
  // A wait begun in the ordinary pass of frame 7 is due at the end of frame 7; one begun during
  // that end pass is due at the end of frame 8.
  if (endOfFrame) return p.wait == EWait::EndOfFrame && (earlierFrame || !p.suspendedAtEndOfFrame);
  switch (p.wait) {
    // The frame test makes even a wait of 0 seconds last until the next frame.
    case EWait::Seconds: return earlierFrame && time_.time >= p.until;
    case EWait::RealSeconds: return earlierFrame && time_.realtimeSinceStartup >= p.until;
    case EWait::NextFrame: return earlierFrame;
    case EWait::Until: return earlierFrame && (!p.condition || p.condition());
    case EWait::Routine: return !IsRunning(RoutineHandle{p.waitFor});
    default: return false;
  }
}

void RoutineScheduler::RunDue(bool endOfFrame) {
  inEndOfFrame_ = endOfFrame;
  const std::uint64_t lastId = nextId_;  // routines started during this pass wait for the next
  for (size_t i = 0; i < entries_.size() && entries_[i].id <= lastId; ++i) {
    const Entry& e = entries_[i];
    if (e.stopped || !e.handle || e.running) continue;
    if (IsDue(e.handle.promise(), endOfFrame)) Resume(e.id);
  }
  inEndOfFrame_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running && !e.handle; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace engine

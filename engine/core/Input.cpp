/*
 * Turns queued device events into the input state of one frame. The push methods only append to
 * the queue. BeginFrame clears the one-frame state, applies events in order until one would hide
 * an earlier press or release, and then trims what still waits. Mouse and touches share one
 * primary pointer: whichever goes down first owns it until its release, and the other cannot take
 * it over meanwhile.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

namespace {
constexpr size_t WAITING_TAP_EDGES = 2;  // a pointer's newest tap: its press and its release
}  // namespace

void Input::PushMouseDown(Vec2 p) { Push(EKind::MouseDown, MOUSE, p); }
void Input::PushMouseMove(Vec2 p) { Push(EKind::MouseMove, MOUSE, p); }
void Input::PushMouseUp(Vec2 p) { Push(EKind::MouseUp, MOUSE, p); }
void Input::PushTouchDown(int f, Vec2 p) { Push(EKind::TouchDown, f, p); }
void Input::PushTouchMove(int f, Vec2 p) { Push(EKind::TouchMove, f, p); }
void Input::PushTouchUp(int f, Vec2 p) { Push(EKind::TouchUp, f, p); }
void Input::PushTouchCancel(int f) { Push(EKind::TouchCancel, f, Vec2(0.0f)); }
void Input::PushKeyDown(EKey key) { Push(EKind::Key, static_cast<int>(key), Vec2(0.0f)); }

void Input::Push(EKind kind, int finger, Vec2 position) {
  const Event e{kind, finger, position, frames_};
  // Only the newest event can absorb a move, so a move never passes a press or release. The merged
  // event keeps its first frame number, from which Backlog counts.
  if (IsMove(e) && !queue_.empty() && queue_.back().kind == kind && queue_.back().finger == finger) {
    queue_.back().position = position;
    return;
  }
  queue_.push_back(e);
}

// An event pushed when frames_ was 5 and still waiting at 8 gives a backlog of 3.
int Input::Backlog() const { return queue_.empty() ? 0 : static_cast<int>(frames_ - queue_.front().frame); }

Touch* Input::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

bool Input::IsEdge(const Event& e) {
  switch (e.kind) {
    case EKind::MouseDown:
    case EKind::MouseUp:
    case EKind::TouchDown:
    case EKind::TouchUp:
    case EKind::TouchCancel: return true;
    default: return false;
  }
}

bool Input::IsPress(const Event& e) { return e.kind == EKind::MouseDown || e.kind == EKind::TouchDown; }

bool Input::IsMove(const Event& e) { return e.kind == EKind::MouseMove || e.kind == EKind::TouchMove; }

int Input::PointerKey(const Event& e) {
  const bool mouse = e.kind == EKind::MouseDown || e.kind == EKind::MouseMove || e.kind == EKind::MouseUp;
  return mouse ? MOUSE : e.finger;
}

bool Input::IsHeld(int key) {
  if (key == MOUSE) return mouseHeld_;
  const Touch* t = FindTouch(key);
  return t && t->phase != ETouchPhase::Ended && t->phase != ETouchPhase::Canceled;
}

// Returns a reference, so the hidden case needs an empty list that outlives the call.
const std::vector<Touch>& Input::Touches() const {
  static const std::vector<Touch> none;
  return pointerHidden_ ? none : touches_;
}

void Input::BeginFrame() {
  ++frames_;
  pointerDown_ = pointerUp_ = false;
  pointerHidden_ = false;
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  // Ended and canceled touches stay in the list for the frame that reports them and go at the
  // start of the next.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == ETouchPhase::Ended || t.phase == ETouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = ETouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }

  std::vector<int> edgedFingers;  // pointer keys
  while (!queue_.empty()) {
    const Event e = queue_.front();
    if (IsEdge(e)) {
      const int key = PointerKey(e);
      // A touch press counts as primary while no finger is, since it may be about to become the
      // primary one.
      const bool primaryEdge =
          key == MOUSE || key == primaryFinger_ || (e.kind == EKind::TouchDown && primaryFinger_ < 0);
      // Stops rather than skips, so later events keep their order. A mouse press and release
      // pushed together show the press in this frame and the release in the next.
      if (std::find(edgedFingers.begin(), edgedFingers.end(), key) != edgedFingers.end()) break;
      // Covers two different pointers: when the primary finger lifts and another lands in the same
      // frame, the landing waits, so the pointer never reads down and up at once.
      if (primaryEdge && (pointerDown_ || pointerUp_)) break;
      edgedFingers.push_back(key);
    }
    queue_.pop_front();
    Apply(e);
  }
  DropStaleTaps();
}

void Input::DropStaleTaps() {
  std::vector<int> keys;
  for (const Event& e : queue_)
    if (IsEdge(e) && std::find(keys.begin(), keys.end(), PointerKey(e)) == keys.end()) keys.push_back(PointerKey(e));
  if (keys.empty()) return;
  std::vector<bool> dropped(queue_.size(), false);
  for (const int key : keys) DropStaleTapsOf(key, dropped);
  std::deque<Event> kept;
  for (size_t i = 0; i < queue_.size(); ++i)
    if (!dropped[i]) kept.push_back(queue_[i]);
  queue_ = std::move(kept);
  // Dropping a tap can bring moves together that it had kept apart.
  MergeMoves();
}

void Input::DropStaleTapsOf(int key, std::vector<bool>& dropped) {
  // The pointer's waiting edges as they would apply; an edge that would change nothing goes now.
  std::vector<size_t> edges;
  // Replays the waiting edges from the pointer's present state. A press while held or a release
  // while up is dropped, so the edges that remain strictly alternate.
  bool held = IsHeld(key);
  for (size_t i = 0; i < queue_.size(); ++i) {
    if (!IsEdge(queue_[i]) || PointerKey(queue_[i]) != key) continue;
    if (IsPress(queue_[i]) == held) {
      dropped[i] = true;
      continue;
    }
    held = !held;
    edges.push_back(i);
  }
  // Past the release of the press being held, whole taps wait; all but the newest are stale.
  size_t first = IsHeld(key) ? 1 : 0;
  for (; edges.size() > first + WAITING_TAP_EDGES; first += 2)
    for (size_t i = edges[first]; i <= edges[first + 1]; ++i)
      if (PointerKey(queue_[i]) == key && (IsEdge(queue_[i]) || IsMove(queue_[i]))) dropped[i] = true;
}

void Input::MergeMoves() {
  std::deque<Event> merged;
  for (const Event& e : queue_) {
    if (IsMove(e) && !merged.empty() && merged.back().kind == e.kind && merged.back().finger == e.finger)
      merged.back().position = e.position;
    else merged.push_back(e);
  }
  queue_ = std::move(merged);
}

void Input::Apply(const Event& e) {
  switch (e.kind) {
    case EKind::MouseDown:
      // A mouse press is ignored while a finger is primary, and its release then finds mouseHeld_
      // false and does nothing either.
      if (mouseHeld_ || primaryFinger_ >= 0) break;
      mouseHeld_ = pointerHeld_ = pointerDown_ = true;
      pointerPosition_ = e.position;
      break;
    case EKind::MouseMove:
      if (primaryFinger_ < 0) pointerPosition_ = e.position;
      break;
    case EKind::MouseUp:
      if (!mouseHeld_) break;
      mouseHeld_ = pointerHeld_ = false;
      pointerUp_ = true;
      pointerPosition_ = e.position;
      break;
    case EKind::TouchDown: {
      if (FindTouch(e.finger)) break;
      // With multi-touch off, a further finger is never recorded, so its later moves and release
      // find no touch and are ignored.
      if (!multiTouchEnabled && !touches_.empty()) break;
      touches_.push_back(Touch{e.finger, ETouchPhase::Began, e.position, Vec2(0.0f), e.position, 1});
      // A finger becomes primary only on landing. When the primary lifts, fingers already down do
      // not take over; the next one to land does.
      if (primaryFinger_ < 0 && !mouseHeld_) {
        primaryFinger_ = e.finger;
        pointerHeld_ = pointerDown_ = true;
        pointerPosition_ = e.position;
      }
      break;
    }
    case EKind::TouchMove: {
      Touch* t = FindTouch(e.finger);
      if (!t) break;
      // Adds up, since several moves can apply in one frame: steps of 3 and 4 pixels report 7.
      t->deltaPosition += e.position - t->position;
      t->position = t->rawPosition = e.position;
      // A touch that lands and moves in the same frame still reads Began, so its start is not
      // lost.
      if (t->phase == ETouchPhase::Stationary) t->phase = ETouchPhase::Moved;
      if (e.finger == primaryFinger_) pointerPosition_ = e.position;
      break;
    }
    case EKind::TouchUp:
    case EKind::TouchCancel: {
      Touch* t = FindTouch(e.finger);
      if (!t) break;
      // A cancel event carries no real position, so the touch and the pointer keep their last one.
      // The primary pointer still reports up.
      if (e.kind == EKind::TouchUp) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.kind == EKind::TouchUp ? ETouchPhase::Ended : ETouchPhase::Canceled;
      if (e.finger == primaryFinger_) {
        primaryFinger_ = -1;
        pointerHeld_ = false;
        pointerUp_ = true;
        if (e.kind == EKind::TouchUp) pointerPosition_ = e.position;
      }
      break;
    }
    // For key events the finger field holds the EKey value.
    case EKind::Key: keysDown_[e.finger] = true; break;
  }
}

}  // namespace engine

#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::PushMouseDown(Vec2 p) { queue_.push_back({EKind::MouseDown, -1, p}); }
void Input::PushMouseMove(Vec2 p) { queue_.push_back({EKind::MouseMove, -1, p}); }
void Input::PushMouseUp(Vec2 p) { queue_.push_back({EKind::MouseUp, -1, p}); }
void Input::PushTouchDown(int f, Vec2 p) { queue_.push_back({EKind::TouchDown, f, p}); }
void Input::PushTouchMove(int f, Vec2 p) { queue_.push_back({EKind::TouchMove, f, p}); }
void Input::PushTouchUp(int f, Vec2 p) { queue_.push_back({EKind::TouchUp, f, p}); }
void Input::PushTouchCancel(int f) { queue_.push_back({EKind::TouchCancel, f, Vec2(0.0f)}); }
void Input::PushKeyDown(EKey key) { queue_.push_back({EKind::Key, static_cast<int>(key), Vec2(0.0f)}); }

Touch* Input::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

bool Input::IsEdge(const Event& e) const {
  switch (e.kind) {
    case EKind::MouseDown:
    case EKind::MouseUp:
    case EKind::TouchDown:
    case EKind::TouchUp:
    case EKind::TouchCancel: return true;
    default: return false;
  }
}

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == ETouchPhase::Ended || t.phase == ETouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = ETouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }

  std::vector<int> edgedFingers;  // -1 stands for the mouse
  while (!queue_.empty()) {
    const Event e = queue_.front();
    if (IsEdge(e)) {
      const int key = (e.kind == EKind::MouseDown || e.kind == EKind::MouseUp) ? -1 : e.finger;
      const bool primaryEdge = key == -1 || key == primaryFinger_ || (e.kind == EKind::TouchDown && primaryFinger_ < 0);
      if (std::find(edgedFingers.begin(), edgedFingers.end(), key) != edgedFingers.end()) break;
      if (primaryEdge && (pointerDown_ || pointerUp_)) break;
      edgedFingers.push_back(key);
    }
    queue_.pop_front();
    Apply(e);
  }
}

void Input::Apply(const Event& e) {
  switch (e.kind) {
    case EKind::MouseDown:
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
      if (!multiTouchEnabled && !touches_.empty()) break;
      touches_.push_back(Touch{e.finger, ETouchPhase::Began, e.position, Vec2(0.0f), e.position, 1});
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
      t->deltaPosition += e.position - t->position;
      t->position = t->rawPosition = e.position;
      if (t->phase == ETouchPhase::Stationary) t->phase = ETouchPhase::Moved;
      if (e.finger == primaryFinger_) pointerPosition_ = e.position;
      break;
    }
    case EKind::TouchUp:
    case EKind::TouchCancel: {
      Touch* t = FindTouch(e.finger);
      if (!t) break;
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
    case EKind::Key: keysDown_[e.finger] = true; break;
  }
}

}  // namespace engine

/*
 * Sends each touch of the frame to the event for its phase, then looks for a swipe in the first
 * touch. Both steps read touches through virtual methods, so a subclass can supply another source.
 * Dispatch comes first because an ended or canceled touch re-arms the swipe detection.
 */
#include "game/input/TouchInteractor.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/World.h"

namespace TouchSystem {

int TouchInteractor::TouchCount() const { return GetWorld().input.TouchCount(); }

std::vector<engine::Touch> TouchInteractor::Touches() const { return GetWorld().input.Touches(); }

engine::Touch TouchInteractor::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return engine::Touch{};
  return GetWorld().input.GetTouch(index);
}

engine::Vec2 TouchInteractor::GetTouchPosition(int index) const {
  if (index < 0 || index >= TouchCount()) return engine::Vec2(0.0f);
  return GetTouch(index).position;
}

// Not virtual itself, but it follows an override of TouchCount and GetTouch.
engine::ETouchPhase TouchInteractor::GetTouchState(int index) const {
  if (index < 0 || index >= TouchCount()) return engine::ETouchPhase::Canceled;
  return GetTouch(index).phase;
}

void TouchInteractor::Awake() { GetWorld().Service<engine::Application>().SetMultiTouchEnabled(true); }

void TouchInteractor::Update() {
  if (TouchCount() <= 0) return;
  DispatchTouches();
  DetectSwipe();
}

void TouchInteractor::DispatchTouches() {
  for (const engine::Touch& touch : Touches()) {
    switch (touch.phase) {
      case engine::ETouchPhase::Began: OnTouchBeginEvent.Raise(touch); break;
      case engine::ETouchPhase::Moved: OnTouchMovedEvent.Raise(touch); break;
      case engine::ETouchPhase::Stationary: OnTouchStationaryEvent.Raise(touch); break;
      case engine::ETouchPhase::Ended:
        _isSwipeEnded = true;
        OnTouchEndedEvent.Raise(touch);
        break;
      case engine::ETouchPhase::Canceled:
        _isSwipeEnded = true;
        OnTouchCanceledEvent.Raise(touch);
        break;
    }
  }
}

// The first fast frame only stores a position; the next one raises the swipe. From (100, 100) to
// (130, 110) the difference is (30, 10), so the direction is Right; ties go to the vertical test.
// After a swipe, _eventSend stays set until a slow frame is examined, so lifting the finger does
// not by itself allow another.
void TouchInteractor::DetectSwipe() {
  if (!_isSwipeEnded) return;
  const engine::Touch touch = GetTouch(0);
  const engine::Vec2 delta = touch.deltaPosition;
  // The limit itself counts as fast: a delta of (8, 4) gives 64 + 16 = 80, while (8, 3) gives 73
  // and resets the swipe.
  if (glm::dot(delta, delta) < SWIPE_MIN_SQR_DELTA) {
    _isSwiping = false;
    _eventSend = false;
  } else if (!_isSwiping) {
    _isSwiping = true;
    _lastPosition = touch.position;
  } else if (!_eventSend && !OnSwipeEvent.Empty()) {
    const engine::Vec2 d = touch.position - _lastPosition;
    SwipeDirection direction;
    if (std::abs(d.x) > std::abs(d.y)) direction = d.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    else direction = d.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    OnSwipeEvent.Raise(direction);
    _isSwipeEnded = false;
    _eventSend = true;
  }
}

}  // namespace TouchSystem

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/math/Math.h"
#include "game/input/SwipeDirection.h"

namespace TouchSystem {

// Dispatches every touch of the frame by its phase, and reports at most one swipe per touch: two
// fast frames in a row, in the direction from the first of them to the second.
class TouchInteractor : public engine::Component {
 public:
  // Squared movement in one frame, in pixels, from which a frame counts as fast (about 9 pixels).
  static constexpr float SWIPE_MIN_SQR_DELTA = 80.0f;

  engine::Event<engine::Touch> OnTouchBeginEvent;
  engine::Event<engine::Touch> OnTouchMovedEvent;
  engine::Event<engine::Touch> OnTouchStationaryEvent;
  engine::Event<engine::Touch> OnTouchEndedEvent;
  engine::Event<engine::Touch> OnTouchCanceledEvent;
  engine::Event<SwipeDirection> OnSwipeEvent;

  virtual int TouchCount() const;
  virtual std::vector<engine::Touch> Touches() const;
  // A touch that does not exist reads as a canceled one at the origin.
  virtual engine::Touch GetTouch(int index) const;
  // The zero vector when the touch does not exist.
  virtual engine::Vec2 GetTouchPosition(int index) const;
  // Canceled when fewer than index + 1 touches exist.
  engine::ETouchPhase GetTouchState(int index) const;

  void Awake() override;
  void Update() override;

 protected:
  void DispatchTouches();
  void DetectSwipe();

 private:
  bool _isSwiping = false;
  bool _isSwipeEnded = true;
  bool _eventSend = false;
  engine::Vec2 _lastPosition{0.0f};
};

}  // namespace TouchSystem

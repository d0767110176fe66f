/*
 * Queues finger gestures as small steps and plays them out against a time budget in Tick. The
 * queuing calls only append, so position and down state change in Tick alone, and one frame may
 * finish several moves and waits but stops after a press or lift.
 */
#include "app/autoplay/Finger.h"

#include <algorithm>

namespace app {

void Finger::MoveTo(engine::Vec2 target) { steps_.push_back({EStep::Move, target}); }

void Finger::Press(engine::Vec2 at) {
  MoveTo(at);
  steps_.push_back({EStep::Down, at});
  Wait(AFTER_PRESS);
}

void Finger::Release() { steps_.push_back({EStep::Up}); }

void Finger::Wait(float seconds) {
  if (seconds > 0.0f) steps_.push_back({EStep::Wait, engine::Vec2(0.0f), seconds});
}

void Finger::Tap(engine::Vec2 at) {
  MoveTo(at);
  steps_.push_back({EStep::Down, at});
  Wait(TAP_HOLD);
  Release();
  Wait(AFTER_TAP);
}

// The lift is queued after the clearing, so the finger still counts as down until the next Tick
// plays it.
void Finger::Abort() {
  steps_.clear();
  if (down_) Release();
}

void Finger::Tick(engine::Input& input, float dt) {
  float left = dt;
  while (!steps_.empty()) {
    Step& step = steps_.front();
    switch (step.kind) {
      case EStep::Move: {
        const float distance = glm::length(step.target - position_);
        const float reach = speed_ * left;
        if (distance <= reach) {
          // A finished move costs only its own time: at 500 pixels per second with 0.02 s left the
          // reach is 10, so a 4 pixel move leaves 0.012 s for the next step. The test avoids
          // dividing by a zero speed.
          left -= speed_ > 0.0f ? distance / speed_ : 0.0f;
          position_ = step.target;
          PushMove(input);
          steps_.pop_front();
          break;
        }
        position_ += (step.target - position_) * (reach / distance);
        PushMove(input);
        return;
      }
      case EStep::Down:
      case EStep::Up: {
        // One edge a frame, as a finger makes them.
        const bool press = step.kind == EStep::Down;
        if (press) {
          position_ = step.target;
          // A press on a finger already down sends nothing, yet still takes up the frame.
          if (!down_) PushDown(input);
        } else if (down_) {
          PushUp(input);
        }
        down_ = press;
        steps_.pop_front();
        return;
      }
      case EStep::Wait:
        if (step.seconds > left) {
          step.seconds -= left;
          return;
        }
        left -= step.seconds;
        steps_.pop_front();
        break;
    }
  }
}

void Finger::PushMove(engine::Input& input) const {
  // A mouse reports its moves with the button up too; a touch exists only while it is down.
  if (device_ == EDevice::Mouse) input.PushMouseMove(position_);
  else if (down_) input.PushTouchMove(TOUCH_ID, position_);
}

void Finger::PushDown(engine::Input& input) const {
  if (device_ == EDevice::Mouse) input.PushMouseDown(position_);
  else input.PushTouchDown(TOUCH_ID, position_);
}

void Finger::PushUp(engine::Input& input) const {
  if (device_ == EDevice::Mouse) input.PushMouseUp(position_);
  else input.PushTouchUp(TOUCH_ID, position_);
}

}  // namespace app

#pragma once
#include <deque>

#include "engine/core/Input.h"
#include "engine/math/Math.h"

namespace app {

// The bot's one finger. Moves are queued and played out frame by frame through the scripted-input
// path, never faster than `speed` pixels per second, with at most one press or release a frame.
// It works the mouse, or touches the screen: then only its presses, drags and lifts are seen, since
// a finger in the air is nowhere.
class Finger {
 public:
  enum class EDevice { Mouse, Touch };

  static constexpr float TAP_HOLD = 0.08f;     // seconds down in a tap
  static constexpr float AFTER_PRESS = 0.12f;  // a finger settles before it moves on
  static constexpr float AFTER_TAP = 0.3f;
  static constexpr int TOUCH_ID = 0;

  explicit Finger(float speedPixelsPerSecond, EDevice device = EDevice::Mouse)
      : speed_(speedPixelsPerSecond), device_(device) {}

  void SetSpeed(float pixelsPerSecond) { speed_ = pixelsPerSecond; }
  float Speed() const { return speed_; }

  void MoveTo(engine::Vec2 target);  // in the air or held, whichever the finger is at that point
  void Press(engine::Vec2 at);       // moves there first
  void Release();
  void Wait(float seconds);
  void Tap(engine::Vec2 at);
  // Drops what is queued; a finger that is down lifts where it is.
  void Abort();

  // Plays the next `dt` seconds of the queue into `input`.
  void Tick(engine::Input& input, float dt);

  bool IsIdle() const { return steps_.empty(); }
  bool IsDown() const { return down_; }
  engine::Vec2 Position() const { return position_; }

 private:
  enum class EStep { Move, Down, Up, Wait };
  struct Step {
    EStep kind;
    engine::Vec2 target{0.0f};
    float seconds = 0.0f;
  };

  void PushMove(engine::Input& input) const;
  void PushDown(engine::Input& input) const;
  void PushUp(engine::Input& input) const;

  std::deque<Step> steps_;
  engine::Vec2 position_{0.0f};
  bool down_ = false;
  float speed_;
  EDevice device_;
};

}  // namespace app

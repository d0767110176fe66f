#pragma once
#include <functional>

namespace engine {
class World;
}

namespace Orvanta {

// Seconds since local midnight on the device's clock, with the fraction of the current second.
// The clocks take their time from a source of this kind, so that a test can fix the hour.
using ClockSource = std::function<double()>;

// The device's local time of the world's application (its override included).
ClockSource DeviceClock(engine::World& world);

// Degrees a hand turns per hour, minute or second; never reduced, the rotation wraps by itself.
struct ClockAngles {
  static constexpr float DEGREES_PER_HOUR = 30.0f;
  static constexpr float DEGREES_PER_MINUTE = 6.0f;
  static constexpr float DEGREES_PER_SECOND = 6.0f;

  float hours = 0.0f;
  float minutes = 0.0f;
  float seconds = 0.0f;

  static ClockAngles At(double secondsOfDay);
};

}  // namespace Orvanta

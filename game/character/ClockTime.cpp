/*
 * Supplies the clocks with seconds since midnight and turns that number into hand angles.
 */
#include "game/character/ClockTime.h"

#include <chrono>

#include "engine/app/Application.h"
#include "engine/core/World.h"

namespace Orvanta {

ClockSource DeviceClock(engine::World& world) {
  // Holds the world by reference, so the returned source must not outlive it.
  return [&world] {
    const engine::TimeOfDay t = world.Service<engine::Application>().LocalTimeOfDay();
    // The device gives whole seconds; the fraction keeps the second hand sweeping, not ticking.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double fraction =
        std::chrono::duration<double>(sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch)).count();
    return t.hours * 3600.0 + t.minutes * 60.0 + t.seconds + fraction;
  };
}

// At 03:30:00, 12600 seconds give 105 degrees for hours, 1260 for minutes (three and a half turns)
// and 75600 for seconds (210 whole turns).
ClockAngles ClockAngles::At(double secondsOfDay) {
  return {static_cast<float>(secondsOfDay / 3600.0 * DEGREES_PER_HOUR),
          static_cast<float>(secondsOfDay / 60.0 * DEGREES_PER_MINUTE),
          static_cast<float>(secondsOfDay * DEGREES_PER_SECOND)};
}

}  // namespace Orvanta

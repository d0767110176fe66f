#pragma once

namespace engine {

// A moment of the day on the device's clock.
struct TimeOfDay {
  int hours = 0;    // 0..23
  int minutes = 0;  // 0..59
  int seconds = 0;  // 0..60 (a leap second)

  bool operator==(const TimeOfDay&) const = default;
};

}  // namespace engine

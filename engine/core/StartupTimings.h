#pragma once
#include <string_view>

namespace engine {

// Wall-clock marks of start-up, written to the log as "Start-up: <step> <ms> ms (<total> ms)" when
// switched on (--timings, or ORCHARD_TIMINGS=1 in the environment). Switched off, a mark costs a test.
class StartupTimings {
 public:
  static void Enable(bool on);
  static bool Enabled();
  // Starts the clock over; the first mark after it measures from here.
  static void Begin();
  // Logs the time since the previous mark (or Begin) under the name of the step it closed.
  static void Mark(std::string_view step);
};

}  // namespace engine

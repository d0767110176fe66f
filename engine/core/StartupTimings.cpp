/*
 * Logs how long each start-up step took and the total so far, from two steady-clock points in one
 * static Marks. Begin resets both points, while an enabled Mark moves only the later one.
 */
#include "engine/core/StartupTimings.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

struct Marks {
  bool enabled = false;
  Clock::time_point begin = Clock::now();
  Clock::time_point last = begin;
};

Marks& State() {
  static Marks marks;
  return marks;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

void StartupTimings::Enable(bool on) { State().enabled = on; }

bool StartupTimings::Enabled() { return State().enabled; }

void StartupTimings::Begin() { State().begin = State().last = Clock::now(); }

void StartupTimings::Mark(std::string_view step) {
  Marks& marks = State();
  if (!marks.enabled) return;
  const Clock::time_point now = Clock::now();
  char line[160];
  // With Begin at 0, marks at 30 and 50 ms log 30.0 (30.0) and then 20.0 (50.0). A step name too
  // long for the buffer gets the line cut short.
  std::snprintf(line, sizeof line, "Start-up: %.*s %.1f ms (%.1f ms)", static_cast<int>(step.size()), step.data(),
                Milliseconds(now - marks.last), Milliseconds(now - marks.begin));
  marks.last = now;
  Log::Debug(line);
}

}  // namespace engine

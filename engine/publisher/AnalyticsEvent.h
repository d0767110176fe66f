#pragma once
#include <cstdint>
#include <string>

#include "engine/publisher/IAnalytics.h"

namespace engine {

// One event as the built-in analytics wrote it.
struct AnalyticsEvent {
  std::string name;
  IAnalytics::Parameters parameters;
  std::uint64_t sequence = 0;  // 1 for the first event of the run
  double time = 0.0;           // from the analytics clock
};

}  // namespace engine

/*
 * Delivers each impact in two steps while enabled, recording it first and then passing it to the
 * device sink, if one is installed.
 */
#include "engine/haptics/Haptics.h"

#include <utility>

namespace engine {

Haptics& Haptics::Instance() {
  static Haptics instance;
  return instance;
}

void Haptics::Impact(EImpact impact) {
  // A dropped impact uses up no sequence number.
  if (!enabled) return;
  records.push_back({impact, ++sequence, clock ? clock() : 0.0});
  if (deviceSink) deviceSink(impact);
}

void Haptics::SetEnabled(bool isEnabled) { enabled = isEnabled; }

void Haptics::SetDeviceSink(DeviceSink sink) { deviceSink = std::move(sink); }

void Haptics::SetClock(Clock newClock) { clock = std::move(newClock); }

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Ring.h"

namespace engine {

enum class EImpact { Medium, Heavy };

// Impacts for the device's rumble motor. Each delivered impact goes to the device sink the
// platform installs and is recorded, so tests can check what the player would have felt; the
// record keeps the latest RECORDS_KEPT impacts.
class Haptics {
 public:
  static constexpr size_t RECORDS_KEPT = 1024;

  struct Record {
    EImpact impact = EImpact::Medium;
    std::uint64_t sequence = 0;  // counts delivered impacts since start-up, never reset
    double time = 0.0;           // from the clock, 0 without one
  };
  using DeviceSink = std::function<void(EImpact)>;
  using Clock = std::function<double()>;

  static Haptics& Instance();

  void Impact(EImpact impact);  // dropped while disabled
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled; }

  void SetDeviceSink(DeviceSink sink);
  // Whether a rumble motor takes the impacts; without one the screen stands in (HapticShake).
  void SetDevicePresent(bool present) { devicePresent = present; }
  bool DevicePresent() const { return devicePresent; }
  void SetClock(Clock clock);  // usually the world's game time

  const Ring<Record>& Recorded() const { return records; }
  void ClearRecord() { records.clear(); }

 private:
  bool enabled = true;
  bool devicePresent = false;
  DeviceSink deviceSink;
  Clock clock;
  Ring<Record> records{RECORDS_KEPT};
  std::uint64_t sequence = 0;
};

}  // namespace engine

#include "engine/haptics/HapticShake.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A phone's motor: a quick buzz for the tools' medium pulses, a thump for a heavy one.
constexpr HapticShake::SStrength MEDIUM{0.004f, 0.08f};
constexpr HapticShake::SStrength HEAVY{0.015f, 0.2f};
// Two unrelated rates, so the camera trembles instead of swinging along one line.
constexpr float SIDE_HZ = 37.0f;
constexpr float UP_HZ = 29.0f;

std::uint64_t LatestSequence() {
  const Ring<Haptics::Record>& records = Haptics::Instance().Recorded();
  return records.empty() ? 0 : records.back().sequence;
}

}  // namespace

HapticShake::SStrength HapticShake::StrengthOf(EImpact impact) { return impact == EImpact::Heavy ? HEAVY : MEDIUM; }

float HapticShake::Amplitude() const {
  if (shake_.seconds <= 0.0f || elapsed_ >= shake_.seconds) return 0.0f;
  return shake_.amplitude * (1.0f - elapsed_ / shake_.seconds);
}

Vec3 HapticShake::Offset() const {
  const float a = Amplitude();
  if (a <= 0.0f) return Vec3(0.0f);
  constexpr float TWO_PI = 6.2831853f;
  return Vec3(a * std::sin(TWO_PI * SIDE_HZ * elapsed_), a * std::cos(TWO_PI * UP_HZ * elapsed_) * 0.7f, 0.0f);
}

void HapticShake::Start() { seen_ = LatestSequence(); }

// A new impact restarts the shake unless one still running is stronger.
void HapticShake::TakeNewImpacts() {
  const Ring<Haptics::Record>& records = Haptics::Instance().Recorded();
  for (size_t i = 0; i < records.size(); ++i) {
    const Haptics::Record& record = records[i];
    if (record.sequence <= seen_) continue;
    seen_ = record.sequence;
    if (Haptics::Instance().DevicePresent()) continue;  // the motor does it
    const SStrength strength = StrengthOf(record.impact);
    if (strength.amplitude >= Amplitude()) {
      shake_ = strength;
      elapsed_ = 0.0f;
    }
  }
}

void HapticShake::LateUpdate() {
  elapsed_ += GetWorld().time.deltaTime;
  TakeNewImpacts();
  if (CameraBrain* brain = gameObject.GetComponent<CameraBrain>()) brain->shakeOffset = Offset();
}

}  // namespace engine

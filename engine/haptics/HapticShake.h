#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/haptics/Haptics.h"
#include "engine/math/Math.h"

namespace engine {

// Where no rumble motor takes the haptic impacts, the player still feels them: each delivered
// impact shakes the camera driven by the CameraBrain on this object for a moment, a heavy impact
// harder and longer than a medium one. Impacts the haptics switch drops never arrive, so with
// haptics off nothing shakes.
class HapticShake : public Component {
 public:
  struct SStrength {
    float amplitude = 0.0f;  // metres at the start of the shake, fading to 0
    float seconds = 0.0f;
  };
  static SStrength StrengthOf(EImpact impact);

  float Amplitude() const;  // the shake's size now; 0 at rest
  Vec3 Offset() const;      // along the camera's own axes

  void Start() override;
  void LateUpdate() override;

 private:
  void TakeNewImpacts();

  std::uint64_t seen_ = 0;
  SStrength shake_;
  float elapsed_ = 0.0f;
};

}  // namespace engine

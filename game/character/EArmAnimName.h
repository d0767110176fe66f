#pragma once
#include <cstdint>

namespace Orvanta {

// Arm animations of a patient.
enum class EArmAnimName : std::int32_t {
  Idle = 0,
  Dance = 1,
  Fear = 2,
};

}  // namespace Orvanta

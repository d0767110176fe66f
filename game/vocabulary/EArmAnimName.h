#pragma once
#include <cstdint>
#include <string>

namespace Orvanta {

// Arm animations of a patient. The name is the arm animator's trigger; the name followed by
// "Number" is its variant parameter.
enum class EArmAnimName : std::int32_t {
  Idle = 0,
  Dance = 1,
  Fear = 2,
};

// The enumerator's name; a value outside the enumeration gives its number.
std::string ToString(EArmAnimName name);

}  // namespace Orvanta

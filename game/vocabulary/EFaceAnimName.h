#pragma once
#include <cstdint>
#include <string>

namespace Orvanta {

// Face animations of a patient; each has its own animator trigger and variant parameter.
enum class EFaceAnimName : std::int32_t {
  Idle = 0,
  Fear = 1,
  Pain = 2,
  Unconscious = 3,
  Sleeping = 4,
  Angry = 5,
  Reckless = 6,
  Fever = 7,
  Tearful = 8,
  Scream = 9,
  Relaxed = 10,
  HearthEye = 11,
  None = 12,
};

// The enumerator's name; a value outside the enumeration gives its number.
std::string ToString(EFaceAnimName name);

}  // namespace Orvanta

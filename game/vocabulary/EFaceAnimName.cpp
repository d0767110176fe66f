#include "game/vocabulary/EFaceAnimName.h"

#include <array>
#include <string_view>

namespace Orvanta {

std::string ToString(EFaceAnimName name) {
  static constexpr std::array<std::string_view, 13> NAMES = {
      "Idle",  "Fear",    "Pain",   "Unconscious", "Sleeping",  "Angry", "Reckless",
      "Fever", "Tearful", "Scream", "Relaxed",     "HearthEye", "None",
  };
  const int value = static_cast<int>(name);
  if (value < 0 || value >= static_cast<int>(NAMES.size())) return std::to_string(value);
  return std::string(NAMES[static_cast<size_t>(value)]);
}

}  // namespace Orvanta

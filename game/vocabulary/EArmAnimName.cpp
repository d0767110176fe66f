#include "game/vocabulary/EArmAnimName.h"

#include <array>
#include <string_view>

namespace Orvanta {

std::string ToString(EArmAnimName name) {
  static constexpr std::array<std::string_view, 3> NAMES = {"Idle", "Dance", "Fear"};
  const int value = static_cast<int>(name);
  if (value < 0 || value >= static_cast<int>(NAMES.size())) return std::to_string(value);
  return std::string(NAMES[static_cast<size_t>(value)]);
}

}  // namespace Orvanta

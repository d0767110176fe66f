/*
 * Converts upgrade kinds to names and back through one shared table, so the two directions cannot
 * drift apart.
 */
#include "game/hospital/UpgradeType.h"

#include <array>
#include <utility>

namespace Orvanta::Hospital {

namespace {
constexpr std::array<std::pair<UpgradeType, std::string_view>, 4> NAMES = {{
    {UpgradeType::Station, "Station"},
    {UpgradeType::Decor, "Decor"},
    {UpgradeType::Furniture, "Furniture"},
    {UpgradeType::None, "None"},
}};
}  // namespace

std::string ToString(UpgradeType type) {
  for (const auto& [value, name] : NAMES)
    if (value == type) return std::string(name);
  return std::to_string(static_cast<std::int32_t>(type));
}

// The match is exact, so "decor" gives nothing, and neither does a number that ToString wrote for
// an unknown value.
std::optional<UpgradeType> ParseUpgradeType(std::string_view name) {
  for (const auto& [value, text] : NAMES)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace Orvanta::Hospital

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvanta::Hospital {

// The three kinds of hospital upgrade. None is no kind: it has no level, no prices and no pieces.
enum class UpgradeType : std::int32_t { Station = 0, Decor = 1, Furniture = 2, None = 3 };

// "Station", "Decor", "Furniture" or "None"; a value outside the enumeration reads as its number.
std::string ToString(UpgradeType type);
std::optional<UpgradeType> ParseUpgradeType(std::string_view name);

}  // namespace Orvanta::Hospital

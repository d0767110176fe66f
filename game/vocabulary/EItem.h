#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvanta {

// A tool: what the tool manager spawns and skins, what the toolbox unlocks and levels reward.
enum class EItem : std::int32_t {
  None = 0,
  Scalpel = 1,
  Scissors = 2,
  Tweezers = 3,
  Ultrasound = 4,
  Coton = 5,
  Syringe = 6,
  Vacuum = 7,
  BandAid = 8,
  Shaver = 9,
  AcneHand = 10,
};

inline constexpr int ITEM_COUNT = 11;

// The value's name ("Scalpel", also the suffix of the per-tool settings keys); a value outside the
// enumeration reads as its number.
std::string ToString(EItem item);
std::optional<EItem> ParseItem(std::string_view name);
// Every value's name, in the order of the values.
const std::array<std::string_view, ITEM_COUNT>& ItemNames();

}  // namespace Orvanta

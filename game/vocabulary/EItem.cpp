#include "game/vocabulary/EItem.h"

#include <array>

namespace Orvanta {

namespace {
constexpr std::array<std::string_view, ITEM_COUNT> NAMES = {
    "None",    "Scalpel", "Scissors", "Tweezers", "Ultrasound", "Coton",
    "Syringe", "Vacuum",  "BandAid",  "Shaver",   "AcneHand",
};
}  // namespace

std::string ToString(EItem item) {
  const int value = static_cast<int>(item);
  if (value < 0 || value >= ITEM_COUNT) return std::to_string(value);
  return std::string(NAMES[static_cast<size_t>(value)]);
}

std::optional<EItem> ParseItem(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return static_cast<EItem>(i);
  return std::nullopt;
}

}  // namespace Orvanta

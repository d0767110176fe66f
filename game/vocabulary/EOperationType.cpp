#include "game/vocabulary/EOperationType.h"

#include <array>

namespace Orvanta {

namespace {
constexpr std::array<std::string_view, OPERATION_TYPE_COUNT> NAMES = {
    "Waiting", "Stitch", "BandAid",    "Vacuum",      "Slice",     "RemoveObject", "Clean",   "Birth",
    "Shave",   "Cut",    "Ultrasound", "PlaceObject", "Injection", "BigWorm",      "AcnePop",
};
}  // namespace

std::string ToString(EOperationType type) {
  const int value = static_cast<int>(type);
  if (value < 0 || value >= OPERATION_TYPE_COUNT) return std::to_string(value);
  return std::string(NAMES[static_cast<size_t>(value)]);
}

std::optional<EOperationType> ParseOperationType(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) return static_cast<EOperationType>(i);
  return std::nullopt;
}

}  // namespace Orvanta

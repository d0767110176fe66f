#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvanta {

// The kind of one stage of a level.
enum class EOperationType : std::int32_t {
  Waiting = 0,
  Stitch = 1,
  BandAid = 2,
  Vacuum = 3,
  Slice = 4,
  RemoveObject = 5,
  Clean = 6,
  Birth = 7,
  Shave = 8,
  Cut = 9,
  Ultrasound = 10,
  PlaceObject = 11,
  Injection = 12,
  BigWorm = 13,
  AcnePop = 14,
};

inline constexpr int OPERATION_TYPE_COUNT = 15;

// The value's name ("Slice"); a value outside the enumeration reads as its number.
std::string ToString(EOperationType type);
std::optional<EOperationType> ParseOperationType(std::string_view name);
// Every value's name, in the order of the values.
const std::array<std::string_view, OPERATION_TYPE_COUNT>& OperationTypeNames();

}  // namespace Orvanta

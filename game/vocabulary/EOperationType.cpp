/*
 * Converts operation types to names and back through one NameTable, whose string positions are the
 * enum values.
 */
#include "game/vocabulary/EOperationType.h"

#include "game/vocabulary/NameTable.h"

namespace Orvanta {

namespace {
// A new type needs its string at the position of its value and a larger OPERATION_TYPE_COUNT; too
// few strings still compile, leaving empty names at the end.
constexpr NameTable<EOperationType, OPERATION_TYPE_COUNT> NAMES({
    "Waiting",
    "Stitch",
    "BandAid",
    "Vacuum",
    "Slice",
    "RemoveObject",
    "Clean",
    "Birth",
    "Shave",
    "Cut",
    "Ultrasound",
    "PlaceObject",
    "Injection",
    "BigWorm",
    "AcnePop",
});
}  // namespace

std::string ToString(EOperationType type) { return NAMES.Name(type); }

const std::array<std::string_view, OPERATION_TYPE_COUNT>& OperationTypeNames() { return NAMES.Names(); }

std::optional<EOperationType> ParseOperationType(std::string_view name) { return NAMES.Parse(name); }

}  // namespace Orvanta

/*
 * Converts tools to names and back through one NameTable, where a string's position is its enum
 * value: 5 gives "Coton" and "Coton" gives 5.
 */
#include "game/vocabulary/EItem.h"

#include "game/vocabulary/NameTable.h"

namespace Orvanta {

namespace {
constexpr NameTable<EItem, ITEM_COUNT> NAMES({
    "None",
    "Scalpel",
    "Scissors",
    "Tweezers",
    "Ultrasound",
    "Coton",
    "Syringe",
    "Vacuum",
    "BandAid",
    "Shaver",
    "AcneHand",
});
}  // namespace

std::string ToString(EItem item) { return NAMES.Name(item); }

const std::array<std::string_view, ITEM_COUNT>& ItemNames() { return NAMES.Names(); }

// "None" parses to EItem::None, while unknown text gives an empty optional, so the two can be told
// apart.
std::optional<EItem> ParseItem(std::string_view name) { return NAMES.Parse(name); }

}  // namespace Orvanta

/*
 * Names arm animations by using the enum value as an index into a NameTable, so 1 gives "Dance"
 * and 7 gives "7".
 */
#include "game/vocabulary/EArmAnimName.h"

#include "game/vocabulary/NameTable.h"

namespace Orvanta {

namespace {
constexpr NameTable<EArmAnimName, 3> NAMES({"Idle", "Dance", "Fear"});
}  // namespace

std::string ToString(EArmAnimName name) { return NAMES.Name(name); }

}  // namespace Orvanta

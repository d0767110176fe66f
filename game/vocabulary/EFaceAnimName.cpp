/*
 * Names face animations through a NameTable indexed by the enum value.
 */
#include "game/vocabulary/EFaceAnimName.h"

#include "game/vocabulary/NameTable.h"

namespace Orvanta {

namespace {
// Each string must sit at its enumerator's value; one left out still compiles and shifts the later
// names.
constexpr NameTable<EFaceAnimName, 13> NAMES({
    "Idle",
    "Fear",
    "Pain",
    "Unconscious",
    "Sleeping",
    "Angry",
    "Reckless",
    "Fever",
    "Tearful",
    "Scream",
    "Relaxed",
    "HearthEye",
    "None",
});
}  // namespace

std::string ToString(EFaceAnimName name) { return NAMES.Name(name); }

}  // namespace Orvanta

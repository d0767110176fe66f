#pragma once
#include <vector>

#include "game/tools/Tool.h"
#include "game/vocabulary/EItem.h"

namespace Orvanta {

// The skins of one tool kind, in the order they are offered; skin 0 is the one a new player has.
struct SkinData {
  EItem toolType = EItem::None;
  std::vector<Tool> skins;
};

}  // namespace Orvanta

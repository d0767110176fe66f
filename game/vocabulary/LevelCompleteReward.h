#pragma once
#include "game/vocabulary/EItem.h"

namespace Orvanta {

// The unlock progress of one tool once a level is complete; only 100 percent unlocks it.
struct LevelCompleteReward {
  EItem levelEndItem = EItem::None;
  float openPercent = 0.0f;  // 0 to 100

  bool operator==(const LevelCompleteReward&) const = default;
};

}  // namespace Orvanta

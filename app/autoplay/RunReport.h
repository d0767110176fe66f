#pragma once
#include <string>
#include <vector>

#include "app/autoplay/LevelRecord.h"

namespace app {

// The bot's printed lines.
class RunReport {
 public:
  // "level 3 Banana [Slice, Stitch] coins 75 in 21.4 s"
  static std::string LevelLine(const LevelRecord& level);
  // "autoplay: 4 levels, coins 290, game time 95.3 s"
  static std::string Summary(const std::vector<LevelRecord>& levels, float gameSeconds);
  // What the hospital mode adds to the summary: ", upgrades bought 7, tools unlocked 2"
  static std::string HospitalPart(int upgradesBought, int toolsUnlocked);
};

}  // namespace app

#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/hospital/UpgradeType.h"

namespace Orvanta::Hospital {

// The player's hospital levels, one per kind, kept under "hospital_data" as
// {"upgrade_1":station,"upgrade_2":decor,"upgrade_3":furniture}. The piece counts come from the
// scene at every start and are never stored, so new pieces raise the reachable maximum.
class UserUpgradeData {
 public:
  int upgrade1Id = 0;  // station level, "upgrade_1"
  int upgrade2Id = 0;  // decor level, "upgrade_2"
  int upgrade3Id = 0;  // furniture level, "upgrade_3"

  void Initialize(int stationCount, int decorCount, int furnitureCount);
  // None has no level and reads 0.
  int GetUpgradeLevel(UpgradeType type) const;
  // Raises the kind's level by one while a piece above it exists; false at the last piece and for None.
  bool SetUpgradeLevel(UpgradeType type);
  int GetCount(UpgradeType type) const;

  // Compact JSON, members in order, no white space.
  std::string Serialize() const;
  // Reads what it can: missing or unusable members keep 0, levels below 0 read 0, and text that is
  // not JSON still gives up every "upgrade_N":level it holds. Empty when nothing could be read.
  static std::optional<UserUpgradeData> Deserialize(std::string_view text);

 private:
  int* LevelOf(UpgradeType type);

  int _stationCount = 0;
  int _decorCount = 0;
  int _furnitureCount = 0;
};

}  // namespace Orvanta::Hospital

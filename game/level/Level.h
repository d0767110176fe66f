#pragma once
#include <string>
#include <vector>

#include "game/vocabulary/EOperationType.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class JsonReader;
}

namespace Orvanta {

// One authored level: the patient to spawn and its stages. The asset name ("Level12") carries the
// level's number, by which the level list is sorted.
class Level {
 public:
  std::string name;  // asset name: the file name without extension
  std::string file;  // where it was read from, for content errors
  std::string fruitName;
  std::vector<EOperationType> stages;
  bool isVIP = false;
  std::vector<LevelCompleteReward> completeRewards;

  // Reads {"fruitName", "stages": ["Slice", ...], "isVIP", "completeRewards": [{"levelEndItem", "openPercent"}]}.
  // A missing or unknown field, an unknown stage or tool name, no stages or a percent outside 0..100
  // throws ContentError naming the file and the field.
  static Level Read(const engine::JsonReader& reader, std::string name);
};

}  // namespace Orvanta

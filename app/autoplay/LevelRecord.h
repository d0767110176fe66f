#pragma once
#include <string>
#include <vector>

namespace app {

// One level the bot finished.
struct LevelRecord {
  int number = 0;  // one-based, as the game shows it
  std::string fruit;
  std::vector<std::string> stages;
  int coins = 0;         // what the level paid into the wallet
  float seconds = 0.0f;  // game time from the start to the last stage done
};

}  // namespace app

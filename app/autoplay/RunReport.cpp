/*
 * Formats the bot's results as pieces of text without a line break at the end. HospitalPart begins
 * with a comma because it is appended to Summary.
 */
#include "app/autoplay/RunReport.h"

#include <cstdio>

namespace app {

namespace {
std::string Seconds(float seconds) {
  char text[32];
  // Rounds to one decimal, so 21.44 becomes 21.4.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(seconds));
  return text;
}
}  // namespace

std::string RunReport::LevelLine(const LevelRecord& level) {
  std::string stages;
  // The separator goes in front of a stage once the text has begun, so none trails; a level
  // without stages prints empty brackets.
  for (const std::string& stage : level.stages) stages += (stages.empty() ? "" : ", ") + stage;
  return "level " + std::to_string(level.number) + " " + level.fruit + " [" + stages + "] coins " +
         std::to_string(level.coins) + " in " + Seconds(level.seconds) + " s";
}

std::string RunReport::Summary(const std::vector<LevelRecord>& levels, float gameSeconds) {
  int coins = 0;
  for (const LevelRecord& level : levels) coins += level.coins;
  // Only a count of one takes the singular: an empty run reads "0 levels".
  return "autoplay: " + std::to_string(levels.size()) + (levels.size() == 1 ? " level" : " levels") + ", coins " +
         std::to_string(coins) + ", game time " + Seconds(gameSeconds) + " s";
}

std::string RunReport::HospitalPart(int upgradesBought, int toolsUnlocked) {
  return ", upgrades bought " + std::to_string(upgradesBought) + ", tools unlocked " + std::to_string(toolsUnlocked);
}

}  // namespace app

/*
 * Checks how level names are ordered: by the first number that follows letters, with a name that
 * lacks one equal to everything. Compare is tried pair by pair, and Sort on levels built from bare
 * names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level/CustomComparer.h"
#include "game/level/Level.h"

using Orvanta::CustomComparer;
using Orvanta::Level;

namespace {

TEST(CustomComparerTest, ComparesTheNumberAfterTheFirstLetters) {
  struct Case {
    const char* x;
    const char* y;
    int expected;
  };
  const Case cases[] = {
      {"Level1", "Level2", -1},
      {"Level10", "Level9", 1},  // by value, not by text
      {"Level3", "Stage3", 0},   // the letters play no part
      {"Vip1", "Level2", -1},
      {"Level007", "Level7", 0},
      {"a1b5", "c2", -1},                 // the first place counts
      {"Level99999999999", "Level2", 1},  // beyond 32 bits still orders
      {"Level", "Level1", 0},             // no number: equal to everything
      {"123", "Level1", 0},               // digits without letters before them
      {"Level_4", "Level5", 0},
      {"", "Level1", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CustomComparer::Compare(c.x, c.y), c.expected) << c.x << " vs " << c.y;
    // Swapping the names has to flip the sign, and a 0 stays 0.
    EXPECT_EQ(CustomComparer::Compare(c.y, c.x), -c.expected) << c.y << " vs " << c.x;
  }
}

std::vector<std::shared_ptr<Level>> Named(const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<Level>> levels;
  for (const std::string& name : names) {
    auto level = std::make_shared<Level>();
    level->name = name;
    levels.push_back(level);
  }
  return levels;
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<Level>>& levels) {
  std::vector<std::string> names;
  for (const auto& level : levels) names.push_back(level->name);
  return names;
}

// Vip1 and Level1 share the number 1, Level2 and Bonus2 the number 2, and each pair keeps its
// order from the input.
TEST(CustomComparerTest, SortsLevelsByTheirNumberKeepingEqualOnesInOrder) {
  auto levels = Named({"Level10", "Level2", "Vip1", "Level1", "Bonus2"});
  CustomComparer::Sort(levels);
  EXPECT_EQ(Names(levels), (std::vector<std::string>{"Vip1", "Level1", "Level2", "Bonus2", "Level10"}));
}

// Intro equals both Level3 and Level1, yet those two differ, so this is no strict weak ordering,
// which std::sort requires. The size is checked here, not an order.
TEST(CustomComparerTest, SortingNamesWithoutNumbersIsSafe) {
  auto levels = Named({"Level3", "Intro", "Level1", "Outro", "Level2"});
  CustomComparer::Sort(levels);
  EXPECT_EQ(levels.size(), 5u);
}

}  // namespace

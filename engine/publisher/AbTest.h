#pragma once
#include <string>
#include <vector>

namespace engine {

// An A/B test and the groups a player can fall into.
struct AbTest {
  std::string name;
  std::vector<std::string> groups;
};

}  // namespace engine

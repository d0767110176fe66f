#pragma once
#include <string>

namespace Orvanta {

// One skin of a tool: the names of the prefabs of its three models.
struct Tool {
  std::string name;
  std::string ingamePrefab;   // the working tool; its root carries the tool's controller and is built hidden
  std::string uiPrefab;       // shown in the new-tool popup
  std::string toolboxPrefab;  // shown on the toolbox shelf
};

}  // namespace Orvanta

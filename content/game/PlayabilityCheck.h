#pragma once
#include <string>
#include <vector>

namespace content {

// The start-up look at what of the content cannot be played yet: stage kinds without a built
// operation, patients that carry such a kind, and levels of either group whose patient is missing
// or that reach a stage their patient cannot play. Such a level is refused in play, where the
// player can leave it; here each is named once, so that the list can only shrink.
//
// Call after OperationBinders::RegisterAll, with the resource root set.
class PlayabilityCheck {
 public:
  static constexpr const char* LEVEL_GROUPS[] = {"A", "B"};

  // One line for each stage kind, patient and level that cannot be played, in that order.
  static std::vector<std::string> UnplayableContent();
  // Logs each of those lines as a warning.
  static void Report();
};

}  // namespace content

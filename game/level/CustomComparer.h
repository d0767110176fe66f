#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace Orvanta {

class Level;

// Orders level assets by the number in their names: the digits right after the first run of
// letters ("Level12" -> 12). A name without such a place compares equal to every other name.
class CustomComparer {
 public:
  // -1, 0 or 1 as the number of x is smaller than, equal to or greater than that of y.
  static int Compare(std::string_view x, std::string_view y);
  int Compare(const Level& x, const Level& y) const;

  // Sorts by Compare. Levels that compare equal keep their order (the loader's natural order).
  static void Sort(std::vector<std::shared_ptr<Level>>& levels);
};

}  // namespace Orvanta

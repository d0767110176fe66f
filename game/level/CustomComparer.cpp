#include "game/level/CustomComparer.h"

#include <optional>

#include "game/level/Level.h"

namespace Orvanta {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of the first "letters then digits" place, without leading zeros.
std::optional<std::string_view> NumberOf(std::string_view name) {
  for (size_t i = 1; i < name.size(); ++i) {
    if (!IsDigit(name[i]) || !IsLetter(name[i - 1])) continue;
    size_t end = i;
    while (end < name.size() && IsDigit(name[end])) ++end;
    std::string_view digits = name.substr(i, end - i);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
  }
  return std::nullopt;
}

}  // namespace

int CustomComparer::Compare(std::string_view x, std::string_view y) {
  const std::optional<std::string_view> a = NumberOf(x);
  const std::optional<std::string_view> b = NumberOf(y);
  if (!a || !b) return 0;
  // Compared as digit runs so that numbers of any length order correctly.
  if (a->size() != b->size()) return a->size() < b->size() ? -1 : 1;
  const int c = a->compare(*b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CustomComparer::Compare(const Level& x, const Level& y) const { return Compare(x.name, y.name); }

void CustomComparer::Sort(std::vector<std::shared_ptr<Level>>& levels) {
  // Insertion sort: stable, and safe with a comparer under which "equal" is not transitive
  // (an unnumbered name equals everything), where std::sort would be undefined.
  const CustomComparer comparer;
  for (size_t i = 1; i < levels.size(); ++i) {
    for (size_t j = i; j > 0 && comparer.Compare(*levels[j], *levels[j - 1]) < 0; --j)
      std::swap(levels[j], levels[j - 1]);
  }
}

}  // namespace Orvanta

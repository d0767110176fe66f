#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Seeded mutations of a content file's text, each case reproducible from its seed: a value of the
// document swapped for deep nesting, a huge string, a number out of every range (1e999, -1e300,
// 2^31), NaN-like words, another type, a number scaled far off its range, an array repeated into
// thousands of elements, a member removed or a megabyte-long one added; or the text itself cut
// short, sprinkled with random bytes or emptied.
class ContentMutator {
 public:
  explicit ContentMutator(std::uint64_t seed) : random_(seed) {}

  struct Mutation {
    std::string text;
    std::string what;  // "1e999 at /stages/0", "cut at byte 120 of 300", ...
  };
  Mutation Mutate(const std::string& original);

  // A random choice of `items`.
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }
  size_t Below(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

  // One of the raw values a mutation puts in the place of a value, as JSON text (or not quite).
  std::string RawValue();

 private:
  Mutation ReplaceValue(const std::string& original);
  Mutation ScaleNumber(const std::string& original);
  Mutation RepeatElement(const std::string& original);
  Mutation RemoveMember(const std::string& original);
  Mutation AddHugeMember(const std::string& original);
  Mutation Truncate(const std::string& original);
  Mutation RandomBytes(const std::string& original);

  std::mt19937_64 random_;
};

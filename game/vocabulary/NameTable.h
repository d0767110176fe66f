#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Orvanta {

// The names of an enumeration whose values run 0, 1, 2, ..., in value order.
template <class E, std::size_t N>
class NameTable {
 public:
  constexpr explicit NameTable(std::array<std::string_view, N> names) : names_(names) {}

  // A value outside the enumeration reads as its number.
  std::string Name(E value) const {
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(N)) return std::to_string(index);
    return std::string(names_[static_cast<std::size_t>(index)]);
  }

  std::optional<E> Parse(std::string_view name) const {
    for (std::size_t i = 0; i < N; ++i)
      if (names_[i] == name) return static_cast<E>(i);
    return std::nullopt;
  }

  const std::array<std::string_view, N>& Names() const { return names_; }

 private:
  std::array<std::string_view, N> names_;
};

}  // namespace Orvanta

#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Number of code points.
inline std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if (!IsUtf8Continuation(c)) ++count;
  return count;
}

// Byte length of the first `count` code points.
inline std::size_t Utf8Prefix(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if (!IsUtf8Continuation(text[i]) && seen++ == count) break;
  }
  return i;
}

// Removes the last code point; false when the text is empty.
inline bool Utf8PopBack(std::string& text) {
  if (text.empty()) return false;
  std::size_t i = text.size() - 1;
  while (i > 0 && IsUtf8Continuation(text[i])) --i;
  text.erase(i);
  return true;
}

}  // namespace engine

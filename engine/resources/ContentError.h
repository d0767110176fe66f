#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// `text` cut to at most `limit` bytes with "..." after the cut (never inside a UTF-8 character),
// control characters shown as '?': a value of a megabyte or with line breaks never spoils an error line.
inline std::string Clip(std::string_view text, size_t limit = 60) {
  size_t end = text.size();
  if (end > limit) {
    end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  std::string clipped;
  clipped.reserve(end + 3);
  for (size_t i = 0; i < end; ++i) clipped += static_cast<unsigned char>(text[i]) < 0x20 ? '?' : text[i];
  if (end < text.size()) clipped += "...";
  return clipped;
}

// Bad or missing content. what() is one line, "<file>: field '<field>': <message>", without the
// field part when the whole file is at fault. File, field and message are clipped, so whatever
// value the content holds, the line stays short.
class ContentError : public std::runtime_error {
 public:
  static constexpr size_t MAX_NAME = 240;     // of the file and of the field
  static constexpr size_t MAX_MESSAGE = 600;  // room for the longest list of names a field may hold

  ContentError(std::string_view file, std::string_view field, std::string_view message)
      : ContentError(Clip(file, MAX_NAME), Clip(field, MAX_NAME), Clip(message, MAX_MESSAGE), 0) {}

  const std::string& File() const { return file; }
  const std::string& Field() const { return field; }
  const std::string& Message() const { return message; }

 private:
  ContentError(std::string clippedFile, std::string clippedField, std::string clippedMessage, int)
      : std::runtime_error(Line(clippedFile, clippedField, clippedMessage)),
        file(std::move(clippedFile)),
        field(std::move(clippedField)),
        message(std::move(clippedMessage)) {}

  static std::string Line(const std::string& file, const std::string& field, const std::string& message) {
    return field.empty() ? file + ": " + message : file + ": field '" + field + "': " + message;
  }

  std::string file;
  std::string field;
  std::string message;
};

}  // namespace engine

#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// Bad or missing content. what() is one line, "<file>: field '<field>': <message>", without the
// field part when the whole file is at fault.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, std::string message)
      : std::runtime_error(Line(file, field, message)),
        file(std::move(file)),
        field(std::move(field)),
        message(std::move(message)) {}

  const std::string& File() const { return file; }
  const std::string& Field() const { return field; }
  const std::string& Message() const { return message; }

 private:
  static std::string Line(const std::string& file, const std::string& field, const std::string& message) {
    return field.empty() ? file + ": " + message : file + ": field '" + field + "': " + message;
  }

  std::string file;
  std::string field;
  std::string message;
};

}  // namespace engine

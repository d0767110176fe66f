#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Reads the small JSON texts the game keeps in the settings store ("hospital_data",
// "toolbox_data") in one pass without recursion: deep nesting only grows a list on the heap, so
// no stored text can exhaust the stack, whatever its length.
class StoredJson {
 public:
  enum class EKind { Object, Array, String, Number, Literal };

  // One top-level member of an object (its name as written between the quotes) or one top-level
  // element of an array (no name); `text` is the value as written.
  struct Entry {
    std::string_view name;
    EKind kind;
    std::string_view text;
  };

  struct Document {
    EKind kind;
    std::vector<Entry> entries;  // of an object or an array; empty for any other value
  };

  // The text as one JSON value with white space around it; nothing when it is not valid JSON.
  static std::optional<Document> Read(std::string_view text);

  // A JSON number as a double, or nothing for anything else.
  static std::optional<double> Number(std::string_view text);

  StoredJson() = delete;
};

}  // namespace engine

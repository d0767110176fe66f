#include "engine/resources/JsonParse.h"

#include <vector>

#include "engine/resources/ContentError.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// One open array or object: the key read last, or the number of elements read so far.
struct Open {
  bool array = false;
  size_t count = 0;
  std::string key;
};

// Builds the document from the parser's events as the library's own builder does, and keeps the
// path of the value being read for the errors.
class ContentSax {
 public:
  ContentSax(Json& result, const std::string& file) : dom_(result, true), file_(file) {}

  bool null() { return Value(dom_.null()); }
  bool boolean(bool value) { return Value(dom_.boolean(value)); }
  bool number_integer(Json::number_integer_t value) { return Value(dom_.number_integer(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Value(dom_.number_unsigned(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Value(dom_.number_float(value, text));
  }
  bool string(Json::string_t& value) { return Value(dom_.string(value)); }
  bool binary(Json::binary_t& value) { return Value(dom_.binary(value)); }

  bool start_object(size_t size) { return Start(false) && dom_.start_object(size); }
  bool start_array(size_t size) { return Start(true) && dom_.start_array(size); }
  bool key(Json::string_t& name) {
    open_.back().key = name;
    return dom_.key(name);
  }
  bool end_object() { return End() && dom_.end_object(); }
  bool end_array() { return End() && dom_.end_array(); }

  bool parse_error(size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& error) {
    throw ContentError(file_, Path(), Reason(error.what()));
  }

 private:
  // An element of an array is counted once it has been read.
  bool Value(bool accepted) {
    if (!open_.empty() && open_.back().array) ++open_.back().count;
    return accepted;
  }

  bool Start(bool array) {
    if (open_.size() >= MAX_JSON_DEPTH)
      throw ContentError(file_, Path(), "nested deeper than " + std::to_string(MAX_JSON_DEPTH));
    open_.push_back({array, 0, ""});
    return true;
  }

  bool End() {
    open_.pop_back();
    return Value(true);
  }

  std::string Path() const {
    std::string path;
    for (const Open& open : open_) {
      if (open.array) path += "[" + std::to_string(open.count) + "]";
      else if (!open.key.empty()) path += (path.empty() ? "" : ".") + Clip(open.key);
    }
    return path;
  }

  // The library's reason without its "[json.exception.parse_error.101] " prefix, the text it
  // quotes ("last read: '...'") clipped.
  static std::string Reason(std::string_view what) {
    if (const size_t start = what.find("] "); start != std::string_view::npos) what.remove_prefix(start + 2);
    constexpr std::string_view QUOTE = "last read: '";
    const size_t quote = what.find(QUOTE);
    if (quote == std::string_view::npos) return Clip(what, 200);
    const size_t from = quote + QUOTE.size();
    const size_t to = what.rfind('\'');
    const std::string_view token = to > from ? what.substr(from, to - from) : what.substr(from);
    return Clip(what.substr(0, from), 200) + Clip(token) + "'";
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  const std::string& file_;
  std::vector<Open> open_;
};

}  // namespace

Json ParseJson(std::string_view text, const std::string& file) {
  Json result;
  ContentSax sax(result, file);
  Json::sax_parse(text, &sax);
  return result;
}

}  // namespace engine

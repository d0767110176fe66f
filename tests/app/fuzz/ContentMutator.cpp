/*
 * Makes damaged variants of a content file's text, each with a short note of what was done. Mutate
 * picks one step: most parse the text as JSON, choose a place by its pointer, change it and dump
 * the document again, while the others cut or overwrite bytes. Steps that find no fitting place
 * fall back to ReplaceValue, which can always use the root. Values that a JSON document cannot
 * hold are put in as a placeholder and swapped for raw text after the dump.
 */
#include "tests/app/fuzz/ContentMutator.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

// It has no character that JSON escapes, so the dumped text contains it unchanged between quotes.
constexpr const char* PLACEHOLDER = "@@mutated@@";
constexpr size_t HUGE_SIZE = 1 << 20;

// Every value of the document with where it is, in document order.
std::vector<Pointer> Values(const Json& document) {
  // An explicit stack takes the place of recursion. It starts at the root's empty pointer, and a
  // parent is listed before its children.
  std::vector<Pointer> values;
  std::vector<Pointer> pending{Pointer()};
  while (!pending.empty()) {
    Pointer at = std::move(pending.back());
    pending.pop_back();
    const Json& value = document.at(at);
    if (value.is_object())
      for (auto it = value.begin(); it != value.end(); ++it) pending.push_back(at / it.key());
    if (value.is_array())
      for (size_t i = 0; i < value.size(); ++i) pending.push_back(at / i);
    // The move comes last because the children's pointers above are built from `at`.
    values.push_back(std::move(at));
  }
  return values;
}

// The result is empty when nothing fits, so callers check it before they pick.
template <class Keep>
std::vector<Pointer> ValuesWhere(const Json& document, Keep keep) {
  std::vector<Pointer> kept;
  for (Pointer& at : Values(document))
    if (keep(document.at(at))) kept.push_back(std::move(at));
  return kept;
}

// Depth 2 gives {"a":{"a":1}} for objects and [[]] for arrays.
std::string Nested(size_t depth, bool objects) {
  std::string text;
  // An object level takes six bytes, five to open and one to close. An array level takes two, so
  // the reserve covers both.
  text.reserve(depth * 6 + 2);
  for (size_t i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
  text += objects ? "1" : "";
  for (size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text;
}

// The document's text with the placeholder's value swapped for `raw`.
std::string Splice(const std::string& dumped, const std::string& raw) {
  const std::string quoted = std::string("\"") + PLACEHOLDER + "\"";
  const size_t at = dumped.find(quoted);
  // Without a placeholder the text goes back unchanged.
  if (at == std::string::npos) return dumped;
  return dumped.substr(0, at) + raw + dumped.substr(at + quoted.size());
}

}  // namespace

std::string ContentMutator::RawValue() {
  // These are raw texts and not JSON values, because some, such as NaN, are no valid JSON and
  // others overflow a double or lie one past the 32-bit integer range.
  static const std::vector<std::string> words = {"1e999",
                                                 "-1e999",
                                                 "1e-999",
                                                 "1e300",
                                                 "-1e300",
                                                 "99999999999999999999999",
                                                 "2147483648",
                                                 "-2147483649",
                                                 "0",
                                                 "-1",
                                                 "-0.0",
                                                 "1e9",
                                                 "3.5",
                                                 "NaN",
                                                 "Infinity",
                                                 "-Infinity",
                                                 "nan",
                                                 "null",
                                                 "true",
                                                 "false",
                                                 "\"\"",
                                                 "\"text\"",
                                                 "\"NaN\"",
                                                 "\"1e999\"",
                                                 "[]",
                                                 "{}",
                                                 "[1, 2]",
                                                 "[1e999]",
                                                 "{\"x\": 1}",
                                                 "\"#zzzzzz\"",
                                                 "[0, 0, 0, 0, 0]"};
  // One outcome in four is deep nesting, one is a string of 1 MB, and the other two pick a word.
  switch (Below(4)) {
    case 0: return Nested(Pick(std::vector<size_t>{65, 1000, 100000}), Below(2) == 0);
    case 1: return "\"" + std::string(HUGE_SIZE, 'x') + "\"";
    default: return Pick(words);
  }
}

ContentMutator::Mutation ContentMutator::Mutate(const std::string& original) {
  using Step = Mutation (ContentMutator::*)(const std::string&);
  // Repeats set the weights: of ten entries, three replace a value and two scale a number.
  static const std::vector<Step> steps = {
      &ContentMutator::ReplaceValue, &ContentMutator::ReplaceValue,  &ContentMutator::ReplaceValue,
      &ContentMutator::ScaleNumber,  &ContentMutator::ScaleNumber,   &ContentMutator::RepeatElement,
      &ContentMutator::RemoveMember, &ContentMutator::AddHugeMember, &ContentMutator::Truncate,
      &ContentMutator::RandomBytes,
  };
  // The other steps call Json::parse, which throws on invalid text, so such a file only gets the
  // two steps that work on bytes.
  if (!Json::accept(original)) return Below(2) == 0 ? Truncate(original) : RandomBytes(original);
  if (Below(50) == 0) return {"", "emptied"};
  return (this->*Pick(steps))(original);
}

ContentMutator::Mutation ContentMutator::ReplaceValue(const std::string& original) {
  Json document = Json::parse(original);
  const Pointer at = Pick(Values(document));
  const std::string raw = RawValue();
  // If the root was picked, the whole document becomes the placeholder and the result is the raw
  // text alone.
  document[at] = PLACEHOLDER;
  // Long values are cut to 12 characters and their size, to keep the note readable.
  const std::string shown =
      raw.size() > 40 ? raw.substr(0, 12) + "... (" + std::to_string(raw.size()) + " bytes)" : raw;
  return {Splice(document.dump(1), raw), shown + " at " + at.to_string()};
}

ContentMutator::Mutation ContentMutator::ScaleNumber(const std::string& original) {
  Json document = Json::parse(original);
  const std::vector<Pointer> numbers = ValuesWhere(document, [](const Json& v) { return v.is_number(); });
  if (numbers.empty()) return ReplaceValue(original);
  const Pointer& at = Pick(numbers);
  const double factor = Pick(std::vector<double>{-1.0, 0.0, 1e-6, 1000.0, -1000.0, 1e6, -1e6});
  const double value = document[at].get<double>();
  // Zero times a factor would change nothing, so a zero becomes the factor itself. The result is a
  // double, so an integer 3 times 1000 is written as 3000.0.
  document[at] = value == 0.0 ? factor : value * factor;
  return {document.dump(1), at.to_string() + " times " + std::to_string(factor)};
}

ContentMutator::Mutation ContentMutator::RepeatElement(const std::string& original) {
  Json document = Json::parse(original);
  const std::vector<Pointer> arrays = ValuesWhere(document, [](const Json& v) { return v.is_array() && !v.empty(); });
  if (arrays.empty()) return ReplaceValue(original);
  const Pointer& at = Pick(arrays);
  Json& array = document[at];
  // This has to be a copy, since push_back may reallocate the array and leave a reference
  // dangling.
  const Json element = array[Below(array.size())];
  // This is the final length and not the number of copies: an array of 3 with a count of 50 gains
  // 47.
  const size_t count = Pick(std::vector<size_t>{50, 2000});
  while (array.size() < count) array.push_back(element);
  return {document.dump(1), at.to_string() + " repeated to " + std::to_string(count) + " elements"};
}

ContentMutator::Mutation ContentMutator::RemoveMember(const std::string& original) {
  Json document = Json::parse(original);
  const std::vector<Pointer> objects = ValuesWhere(document, [](const Json& v) { return v.is_object() && !v.empty(); });
  if (objects.empty()) return ReplaceValue(original);
  const Pointer& at = Pick(objects);
  Json& object = document[at];
  auto member = object.begin();
  std::advance(member, static_cast<std::ptrdiff_t>(Below(object.size())));
  // The key is copied because the erase destroys the member and the note still needs the name.
  const std::string key = member.key();
  object.erase(key);
  return {document.dump(1), (at / key).to_string() + " removed"};
}

ContentMutator::Mutation ContentMutator::AddHugeMember(const std::string& original) {
  Json document = Json::parse(original);
  // Empty objects fit here too, unlike in RemoveMember, as a member can be added to them.
  const std::vector<Pointer> objects = ValuesWhere(document, [](const Json& v) { return v.is_object(); });
  if (objects.empty()) return ReplaceValue(original);
  const Pointer& at = Pick(objects);
  const bool hugeKey = Below(2) == 0;
  document[at][hugeKey ? std::string(HUGE_SIZE, 'k') : std::string("zz")] = hugeKey ? Json(1) : Json(PLACEHOLDER);
  const std::string text = document.dump(1);
  // Only the "zz" member holds the placeholder, so the raw value is drawn and spliced in for that
  // case alone.
  return {hugeKey ? text : Splice(text, RawValue()),
          at.to_string() + (hugeKey ? ": a member with a 1 MB name" : ": an unknown member")};
}

ContentMutator::Mutation ContentMutator::Truncate(const std::string& original) {
  // For text that is not empty, `keep` is below the size, so at least the last byte is lost.
  const size_t keep = original.empty() ? 0 : Below(original.size());
  return {original.substr(0, keep), "cut at byte " + std::to_string(keep) + " of " + std::to_string(original.size())};
}

ContentMutator::Mutation ContentMutator::RandomBytes(const std::string& original) {
  // Empty text starts as one space, so that there is a byte to overwrite.
  std::string text = original.empty() ? std::string(" ") : original;
  const size_t count = 1 + Below(8);
  for (size_t i = 0; i < count; ++i) {
    const char byte = static_cast<char>(Below(256));
    // Bytes are overwritten or inserted but not removed, so the text never shrinks. The + 1 in the
    // insert lets a byte land after the last one.
    if (Below(2) == 0) text[Below(text.size())] = byte;
    else text.insert(text.begin() + static_cast<std::ptrdiff_t>(Below(text.size() + 1)), byte);
  }
  return {text, std::to_string(count) + " random bytes"};
}

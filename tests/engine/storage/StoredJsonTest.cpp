/*
 * Checks StoredJson::Read, which gives the kind of the top-level value and the text of its direct
 * entries, and StoredJson::Number, which turns one such text into a double. Nested values stay
 * unparsed text, so a reader goes down a level by reading an entry's text again. Both return an
 * empty optional for text they refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/StoredJson.h"

namespace {

using engine::StoredJson;
using EKind = StoredJson::EKind;

// "name=text" for each top-level entry, to compare in one line.
std::vector<std::string> Entries(const StoredJson::Document& document) {
  std::vector<std::string> entries;
  // Array elements carry an empty name, so [1,6,-3] gives "=1", "=6", "=-3".
  for (const StoredJson::Entry& e : document.entries)
    entries.push_back(std::string(e.name) + "=" + std::string(e.text));
  return entries;
}

TEST(StoredJsonTest, ReadsTheTopLevelEntriesOfValidText) {
  struct Case {
    const char* text;
    EKind kind;
    std::vector<std::string> entries;
  };
  // Entry text is the source as written: quotes, escapes and inner spaces stay, while space around
  // the value is dropped. A top-level scalar has a kind but no entries.
  const Case cases[] = {
      {R"({"upgrade_1":2,"upgrade_2":0})", EKind::Object, {"upgrade_1=2", "upgrade_2=0"}},
      {R"( { "a" : [1, {"b": 2}] , "c":"x\"y" } )", EKind::Object, {R"(a=[1, {"b": 2}])", R"(c="x\"y")"}},
      {"[1,6,-3]", EKind::Array, {"=1", "=6", "=-3"}},
      {"[[],{},[[1]]]", EKind::Array, {"=[]", "={}", "=[[1]]"}},
      {"{}", EKind::Object, {}},
      {" [ ] ", EKind::Array, {}},
      {"5", EKind::Number, {}},
      {R"("text")", EKind::String, {}},
      {"true", EKind::Literal, {}},
      {"[null,false,1.5e3,\"\\u00e9\"]", EKind::Array, {"=null", "=false", "=1.5e3", "=\"\\u00e9\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<StoredJson::Document> read = StoredJson::Read(c.text);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->kind, c.kind);
    EXPECT_EQ(Entries(*read), c.entries);
  }
}

TEST(StoredJsonTest, RefusesTextThatIsNotJson) {
  // Besides broken syntax, a complete value followed by more text is refused, as in "[1]]" and
  // "[1] 2".
  const std::string texts[] = {
      "",       " ",       "{",         "[1,]",       "{\"a\":1,}", "{\"a\" 1}", "{1:2}",    "[1 2]",
      "01",     "1.",      "-",         "1e",         "tru",        "nul",       "[1]]",     "{\"a\":1}}",
      "\"open", "\"\\x\"", "\"\\u12\"", "[\"a\nb\"]", "[1] 2",      "}",         "\x01\xff", "{\"a\":}",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(StoredJson::Read(text).has_value());
  }
}

// Nesting only grows a list on the heap: depths that would exhaust the stack of a recursive reader.
TEST(StoredJsonTest, DeepNestingNeedsNoStack) {
  constexpr size_t DEPTH = 1000000;
  const std::string deep = std::string(DEPTH, '[') + std::string(DEPTH, ']');
  const std::optional<StoredJson::Document> read = StoredJson::Read(deep);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->kind, EKind::Array);
  ASSERT_EQ(read->entries.size(), 1u);
  // Only the outermost pair is stripped: 2,000,000 characters leave 1,999,998.
  EXPECT_EQ(read->entries[0].text.size(), deep.size() - 2);
  EXPECT_FALSE(StoredJson::Read(std::string(DEPTH, '{')).has_value());
  // One missing bracket at full depth must still be noticed.
  EXPECT_FALSE(StoredJson::Read(std::string(DEPTH, '[') + std::string(DEPTH - 1, ']')).has_value());
}

TEST(StoredJsonTest, ReadsNumbers) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // The whole text must be a number: a leading space, a plus sign or trailing letters give
  // nothing. A number too large for a double is still a number and becomes infinity.
  const Case cases[] = {
      {"0", 0.0},
      {"-4", -4.0},
      {"3.0", 3.0},
      {"1.7", 1.7},
      {"1e300", 1e300},
      {"2E+2", 200},
      {"99999999999", 99999999999.0},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"\"1\"", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StoredJson::Number(c.text), c.value);
  }
}

}  // namespace

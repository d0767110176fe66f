/*
 * Checks the parsing of content text and the errors it raises. Good text must give the same
 * document as the JSON library, while bad or too deeply nested text must raise a ContentError that
 * names the file and the field reached. The remaining tests cover Clip and ContentError, which
 * keep such messages short and on one line however large the content is.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/ContentError.h"
#include "engine/resources/JsonParse.h"

namespace {

using engine::ContentError;
using engine::ParseJson;

const char* const FILE_NAME = "fruits/Tomato.json";

std::string Arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The 1 in the middle is no container, so depth counts the objects alone.
std::string Objects(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  return text + std::string(depth, '}');
}

TEST(JsonParse, ReadsWhatTheLibraryReads) {
  const nlohmann::json json =
      ParseJson(R"({"cuts": [{"axis": "X", "points": [[0, 1], [2, 3]]}], "name": "Tomato"})", FILE_NAME);
  EXPECT_EQ(json, nlohmann::json::parse(R"({"cuts": [{"axis": "X", "points": [[0, 1], [2, 3]]}], "name": "Tomato"})"));
}

TEST(JsonParse, NestingUpToTheLimitIsRead) {
  EXPECT_NO_THROW(ParseJson(Arrays(engine::MAX_JSON_DEPTH), FILE_NAME));
  EXPECT_NO_THROW(ParseJson(Objects(engine::MAX_JSON_DEPTH), FILE_NAME));
}

TEST(JsonParse, ErrorsNameTheFieldWhereTheTextWentWrong) {
  struct Case {
    std::string text;
    std::string field;
    std::string message;  // a part of it
  };
  // Where the first container too many opens: under 64 arrays, or under 64 objects' "a".
  std::string deepArrays;
  std::string deepObjects = "a";
  // Arrays add one "[0]" per level. The object path already starts with "a", so its loop begins at
  // 1 and adds 63 more, 64 names in all.
  for (size_t i = 0; i < engine::MAX_JSON_DEPTH; ++i) deepArrays += "[0]";
  for (size_t i = 1; i < engine::MAX_JSON_DEPTH; ++i) deepObjects += ".a";
  // The field is the place reached when reading stopped: "cuts[2]" is the element expected after
  // the trailing comma, and text after the closing brace belongs to no field. The name that is a
  // million characters long must show up in the message as a short excerpt.
  const Case cases[] = {
      {Arrays(engine::MAX_JSON_DEPTH + 1), deepArrays, "nested deeper than 64"},
      {Objects(1000000), deepObjects, "nested deeper than 64"},
      {R"({"cuts": [{"axis": "X"}, {"depth": 1e999}]})", "cuts[1].depth", "number overflow parsing '1e999'"},
      {R"({"speed": -1e999})", "speed", "number overflow"},
      {R"({"speed": NaN})", "speed", "syntax error"},
      {R"({"cuts": [1, 2,]})", "cuts[2]", "syntax error"},
      {R"({"name": "Tom)", "name", "syntax error"},
      {R"({"name": ")" + std::string(1 << 20, 'x'), "name", "last read: '\"xxxxxxxx"},
      {R"({"name": "Tomato" "cuts": []})", "name", "syntax error"},
      {R"({"name": "Tomato"} trailing)", "", "syntax error"},
      {"", "", "unexpected end of input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    try {
      ParseJson(c.text, FILE_NAME);
      // Reached when the parse did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), FILE_NAME);
      EXPECT_EQ(e.Field(), c.field);
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
      // The library's own exception tag must not leak into the message.
      EXPECT_EQ(e.Message().find("json.exception"), std::string::npos) << e.what();
      // Holds for the huge inputs too, where the field path and the text read are both cut.
      EXPECT_LT(std::string(e.what()).size(), 400u) << e.what();
    }
  }
}

TEST(Clip, CutsLongTextAndKeepsTheLineWhole) {
  struct Case {
    std::string text;
    size_t limit;
    std::string clipped;
  };
  // The limit counts bytes of text and the dots come on top, so 61 characters cut at 60 give 63.
  // In the accented row byte 4 is the first half of a character, so the cut steps back to 3.
  const Case cases[] = {
      {"Tomato", 60, "Tomato"},
      {std::string(61, 'x'), 60, std::string(60, 'x') + "..."},
      {"two\nlines\t", 60, "two?lines?"},
      {"caf\xc3\xa9", 4, "caf..."},  // the cut falls inside the two bytes of the accent
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Clip(c.text, c.limit), c.clipped) << c.text;
}

TEST(ContentError, ClipsWhateverTheContentHeld) {
  const std::string huge(1 << 20, 'k');
  const ContentError error("screens/style.json", "styles." + huge, "no style named '" + huge + "'");
  // The 3 is the length of the dots added after a cut.
  EXPECT_LE(error.Field().size(), ContentError::MAX_NAME + 3);
  EXPECT_LE(error.Message().size(), ContentError::MAX_MESSAGE + 3);
  // rfind from position 0 can match at the start alone, so this is a prefix check.
  EXPECT_EQ(std::string(error.what()).rfind("screens/style.json: field 'styles.kkk", 0), 0u);
}

}  // namespace

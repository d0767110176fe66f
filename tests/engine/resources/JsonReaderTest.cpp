/*
 * Checks the typed reader that sits on top of a parsed JSON document. A reader stands for one
 * value and its path; asking for an object, array element or member gives another reader with a
 * longer path, so that a failure deep inside can name the exact field. The tests go through plain,
 * optional and bounded reads, then run a table of bad documents and compare the whole error text.
 * FILE_NAME is a label for messages, and no file is opened.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"

namespace {

using engine::ContentError;
using engine::JsonReader;

const char* const FILE_NAME = "levels/A/Level3.json";

// The parsed document is a temporary here, so the reader must hold on to it by itself.
JsonReader Read(const char* text) { return JsonReader(nlohmann::json::parse(text), FILE_NAME); }

TEST(JsonReader, ReadsTypedFields) {
  const JsonReader r = Read(R"({
    "levelNumber": 3, "whole": 4.0, "speed": 1.5, "isVIP": true, "fruitName": "Tomato",
    "offset": [1, 2], "position": [1, 2.5, -3], "tint": [1, 0.5, 0], "shadow": [0, 0, 0, 0.25],
    "stages": [{"name": "Cut"}, {"name": "Stitch"}], "tags": ["a", "b"],
    "camera": {"fov": 40, "target": {"y": 2}},
    "ease": [[0, 0], [1, 10]]
  })");
  EXPECT_EQ(r.Int("levelNumber"), 3);
  // 4.0 is accepted as an integer because it has no fraction; 3.5 in the error table is refused.
  EXPECT_EQ(r.Int("whole"), 4);
  EXPECT_EQ(r.Float("speed"), 1.5f);
  // The reverse also works: a whole number may be read as a float.
  EXPECT_EQ(r.Float("levelNumber"), 3.0f);
  EXPECT_TRUE(r.Bool("isVIP"));
  EXPECT_EQ(r.String("fruitName"), "Tomato");
  EXPECT_EQ(r.Vec2("offset"), engine::Vec2(1, 2));
  EXPECT_EQ(r.Vec3("position"), engine::Vec3(1, 2.5f, -3));
  // Three numbers get an alpha of 1, while a fourth number sets it.
  EXPECT_EQ(r.Color("tint"), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(r.Color("shadow"), engine::Color(0, 0, 0, 0.25f));
  // The two keys are (0, 0) and (1, 10), so halfway in time lies halfway in value.
  EXPECT_NEAR(r.Curve("ease").Evaluate(0.5f), 5.0f, 1e-5f);

  const std::vector<JsonReader> stages = r.Array("stages");
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[1].String("name"), "Stitch");
  // The path counts elements from 0 and is carried by the reader, ready for use in an error.
  EXPECT_EQ(stages[1].Path(), "stages[1]");
  const std::vector<JsonReader> tags = r.Array("tags");
  ASSERT_EQ(tags.size(), 2u);
  // Elements that are bare values have no field name, so they are read with the As calls on the
  // reader itself.
  EXPECT_EQ(tags[0].AsString() + tags[1].AsString(), "ab");
  EXPECT_EQ(r.Object("camera").Object("target").Float("y"), 2.0f);
  EXPECT_EQ(r.Object("camera").Object("target").Path(), "camera.target");
  EXPECT_TRUE(r.Has("camera"));
  EXPECT_FALSE(r.Has("camera2"));
}

TEST(JsonReader, OptionalFieldsFallBackWhenMissingOrNull) {
  const JsonReader r = Read(R"({"present": 5, "nothing": null})");
  // An explicit null is treated just like an absent field, and Has reports false for both. A value
  // of the wrong type gets no such fallback: the error table has an optional integer holding "x"
  // that must fail.
  for (const char* field : {"absent", "nothing"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(r.OptionalInt(field, 9), 9);
    EXPECT_EQ(r.OptionalFloat(field, 0.5f), 0.5f);
    EXPECT_FALSE(r.OptionalBool(field, false));
    EXPECT_EQ(r.OptionalString(field, "none"), "none");
    EXPECT_EQ(r.OptionalVec2(field, engine::Vec2(7)), engine::Vec2(7));
    EXPECT_EQ(r.OptionalVec3(field, engine::Vec3(7)), engine::Vec3(7));
    EXPECT_EQ(r.OptionalColor(field, engine::Color(1)), engine::Color(1));
    // The fallback curve is flat at 1, a value the missing field could not have supplied.
    EXPECT_EQ(r.OptionalCurve(field, engine::Curve::Linear(0, 1, 1, 1)).Evaluate(0.5f), 1.0f);
    EXPECT_TRUE(r.OptionalArray(field).empty());
    EXPECT_FALSE(r.Has(field));
  }
  // A default must give way when the field is there.
  EXPECT_EQ(r.OptionalInt("present", 9), 5);
}

enum class EWrap { Once, Loop };
// Pairs each spelling with its value. The error for an unknown name lists the spellings in this
// order, as "once, loop".
constexpr engine::Named<EWrap> WRAPS[] = {{"once", EWrap::Once}, {"loop", EWrap::Loop}};

TEST(JsonReader, ReadsBoundedNumbersNamesAndHexColours) {
  const JsonReader r = Read(R"({
    "wrap": "loop", "axis": "z", "count": 3, "fill": 0.25, "size": 2, "stretch": 4, "scale": [1, 2],
    "ink": "#2b1a3d", "short": "#f80", "glass": "#ffffff80", "tint": "#FFF8"
  })");
  EXPECT_EQ(r.OneOf("wrap", WRAPS), EWrap::Loop);
  EXPECT_EQ(r.OptionalOneOf("missing", WRAPS, EWrap::Once), EWrap::Once);
  const std::string_view axes[] = {"x", "y", "z"};
  // Choice gives the position in the list, and "z" is at index 2.
  EXPECT_EQ(r.Choice("axis", axes), 2u);
  // Both ends of the range are allowed: 3 passes with an upper bound of 3, and also with a lower
  // bound of 3 on the next line.
  EXPECT_EQ(r.IntIn("count", 1, 3), 3);
  EXPECT_EQ(r.IntAtLeast("count", 3), 3);
  EXPECT_EQ(r.OptionalIntIn("missing", 7, 0, 2), 7) << "a default is not checked";
  EXPECT_EQ(r.NumberIn("fill", 0.0, 1.0), 0.25);
  // NO_LIMIT leaves the upper end open. The default of -1 lies below the lower bound and is still
  // returned as it is.
  EXPECT_EQ(r.OptionalNumberIn("missing", -1.0, 0.0, JsonReader::NO_LIMIT), -1.0);
  EXPECT_EQ(r.Positive("size"), 2.0f);
  // Value gives a reader without settling the type, so a field that may be a number or an array
  // can be looked at first.
  EXPECT_TRUE(r.Value("stretch").IsNumber());
  EXPECT_TRUE(r.Value("scale").IsArray());
  EXPECT_EQ(r.Value("scale").AsVec2(), engine::Vec2(1, 2));
  // Each pair of hex digits is one channel divided by 255.
  EXPECT_EQ(r.Color("ink"), engine::Color(0x2b / 255.0f, 0x1a / 255.0f, 0x3d / 255.0f, 1.0f));
  EXPECT_EQ(r.Color("short"), engine::Color(1.0f, 0x88 / 255.0f, 0.0f, 1.0f)) << "one digit stands for two";
  EXPECT_EQ(r.Color("glass"), engine::Color(1.0f, 1.0f, 1.0f, 0x80 / 255.0f));
  // Upper case digits are accepted, and the fourth digit is the alpha: 8 becomes 0x88.
  EXPECT_EQ(r.Color("tint"), engine::Color(1.0f, 1.0f, 1.0f, 0x88 / 255.0f));
  // Passes by not throwing. The list has to name all fields of the document, since one left out
  // would be reported as unknown.
  r.OnlyFields({"wrap", "axis", "count", "fill", "size", "stretch", "scale", "ink", "short", "glass", "tint"});
}

TEST(JsonReader, MembersAreReadersAtTheirOwnPath) {
  const JsonReader palette = Read(R"({"palette": {"mint": "#3ddc97", "ink": [0, 0, 0]}})").Object("palette");
  const auto members = palette.Members();
  ASSERT_EQ(members.size(), 2u);
  // "mint" comes first in the text, but the library's object type keeps its keys sorted, so "ink"
  // is listed first.
  EXPECT_EQ(members[0].first, "ink");
  EXPECT_EQ(members[0].second.Path(), "palette.ink");
  EXPECT_EQ(members[0].second.AsColor(), engine::Color(0, 0, 0, 1));
  EXPECT_EQ(members[1].second.AsColor(), engine::Hex(0x3ddc97));
}

// Nested readers keep the document alive after the top reader and its JSON are gone.
TEST(JsonReader, NestedReadersOutliveTheirParent) {
  // The reader returned by Read is destroyed at the end of this statement, so the elements must
  // share ownership of the document to be used on the next line.
  const std::vector<JsonReader> stages = Read(R"({"stages": [{"name": "Cut"}]})").Array("stages");
  EXPECT_EQ(stages[0].String("name"), "Cut");
}

// One row holds the document, the read that must fail, and the expected field and message joined
// by a colon.
struct ErrorCase {
  const char* json;
  // The reads differ in method and depth, so each is kept as a callable and run inside the try
  // block below.
  std::function<void(const JsonReader&)> read;
  const char* what;
};

TEST(JsonReader, SchemaErrorsNameFileAndField) {
  // Where the fault lies decides the path. A bad number inside "position" blames the whole vector,
  // while a bad key in "ease" blames that one element. 1e12 is a whole number, so it is reported
  // as out of range and not as the wrong type. A null in a required field counts as missing.
  const std::vector<ErrorCase> cases = {
      {R"({})", [](const JsonReader& r) { r.Int("levelNumber"); }, "levelNumber: missing"},
      {R"({"fruitName": null})", [](const JsonReader& r) { r.String("fruitName"); }, "fruitName: missing"},
      {R"({"levelNumber": "3"})", [](const JsonReader& r) { r.Int("levelNumber"); },
       "levelNumber: expected an integer"},
      {R"({"levelNumber": 3.5})", [](const JsonReader& r) { r.Int("levelNumber"); },
       "levelNumber: expected an integer"},
      {R"({"levelNumber": 1e12})", [](const JsonReader& r) { r.Int("levelNumber"); },
       "levelNumber: integer out of range"},
      {R"({"speed": true})", [](const JsonReader& r) { r.Float("speed"); }, "speed: expected a number"},
      {R"({"isVIP": 1})", [](const JsonReader& r) { r.Bool("isVIP"); }, "isVIP: expected true or false"},
      {R"({"fruitName": 7})", [](const JsonReader& r) { r.String("fruitName"); }, "fruitName: expected a string"},
      {R"({"completeRewards": [{"openPercent": 1}, {"openPercent": "x"}]})",
       [](const JsonReader& r) { r.Array("completeRewards")[1].Float("openPercent"); },
       "completeRewards[1].openPercent: expected a number"},
      {R"({"completeRewards": [{}]})", [](const JsonReader& r) { r.Array("completeRewards")[0].Float("openPercent"); },
       "completeRewards[0].openPercent: missing"},
      {R"({"stages": {}})", [](const JsonReader& r) { r.Array("stages"); }, "stages: expected an array"},
      {R"({"stages": [3]})", [](const JsonReader& r) { r.Array("stages")[0].String("name"); },
       "stages[0]: expected an object"},
      {R"({"tags": ["a", 2]})", [](const JsonReader& r) { r.Array("tags")[1].AsString(); },
       "tags[1]: expected a string"},
      {R"({"camera": 4})", [](const JsonReader& r) { r.Object("camera"); }, "camera: expected an object"},
      {R"({"a": {"b": {"c": true}}})", [](const JsonReader& r) { r.Object("a").Object("b").String("c"); },
       "a.b.c: expected a string"},
      {R"({"offset": [1]})", [](const JsonReader& r) { r.Vec2("offset"); }, "offset: expected an array of 2 numbers"},
      {R"({"position": [1, 2]})", [](const JsonReader& r) { r.Vec3("position"); },
       "position: expected an array of 3 numbers"},
      {R"({"position": [1, "2", 3]})", [](const JsonReader& r) { r.Vec3("position"); },
       "position: expected an array of 3 numbers"},
      {R"({"tint": [1, 1, 1, 1, 1]})", [](const JsonReader& r) { r.Color("tint"); },
       "tint: expected an array of 3 or 4 numbers"},
      {R"({"ease": [[0, 0], {"t": 1}]})", [](const JsonReader& r) { r.Curve("ease"); }, "ease[1].v: missing"},
      {R"({"ease": [[0, 0], [1]]})", [](const JsonReader& r) { r.Curve("ease"); },
       "ease[1]: expected [time, value], [time, value, in, out] or {t, v, in, out}"},
      {R"({"n": "x"})", [](const JsonReader& r) { r.OptionalInt("n", 5); }, "n: expected an integer"},
      {R"({"fruitName": "Kiwi"})", [](const JsonReader& r) { r.Fail("fruitName", "unknown fruit Kiwi"); },
       "fruitName: unknown fruit Kiwi"},
      {R"({"tint": "#12"})", [](const JsonReader& r) { r.Color("tint"); },
       "tint: expected a colour \"#rgb\", \"#rgba\", \"#rrggbb\" or \"#rrggbbaa\""},
      {R"({"tint": "#ggg"})", [](const JsonReader& r) { r.Color("tint"); },
       "tint: expected a colour \"#rgb\", \"#rgba\", \"#rrggbb\" or \"#rrggbbaa\""},
      {R"({"wrap": "pingpong"})", [](const JsonReader& r) { r.OneOf("wrap", WRAPS); },
       "wrap: expected one of once, loop"},
      {R"({"wrap": 1})", [](const JsonReader& r) { r.OptionalOneOf("wrap", WRAPS, EWrap::Once); },
       "wrap: expected one of once, loop"},
      {R"({"count": 0})", [](const JsonReader& r) { r.IntIn("count", 1, 360); },
       "count: expected an integer from 1 to 360"},
      {R"({"count": 2})", [](const JsonReader& r) { r.IntAtLeast("count", 3); },
       "count: expected an integer of at least 3"},
      {R"({"fill": 1.5})", [](const JsonReader& r) { r.NumberIn("fill", 0.0, 1.0); },
       "fill: expected a number from 0 to 1"},
      {R"({"delay": -0.5})", [](const JsonReader& r) { r.OptionalNumberIn("delay", 0.0, 0.0, JsonReader::NO_LIMIT); },
       "delay: expected a number of at least 0"},
      {R"({"size": 0})", [](const JsonReader& r) { r.Positive("size"); }, "size: expected a number above 0"},
      {R"({"a": {"sortOrder": 3}})", [](const JsonReader& r) { r.Object("a").OnlyFields({"sortingOrder"}); },
       "a.sortOrder: unknown field"},
      {R"({"palette": {"ink": 5}})", [](const JsonReader& r) { r.Object("palette").Members()[0].second.AsString(); },
       "palette.ink: expected a string"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      c.read(Read(c.json));
      // Reached when the read accepted the bad document.
      ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
      // Fixes the layout of the full text: file, then the quoted field, then the message. The
      // parts are also checked separately, so a path can't slip into the message unnoticed.
      EXPECT_EQ(e.what(), std::string(FILE_NAME) + ": field '" + e.Field() + "': " + e.Message());
      EXPECT_EQ(e.Field() + ": " + e.Message(), c.what);
      EXPECT_EQ(e.File(), FILE_NAME);
    }
  }
}

// The top value has an empty path, so the error leaves out the field part instead of quoting an
// empty name.
TEST(JsonReader, TopLevelThatIsNoObjectNamesOnlyTheFile) {
  try {
    // Both building the reader and reading from it stand inside the try, so the test does not
    // depend on which of the two rejects the array.
    Read("[1, 2]").Int("levelNumber");
    ADD_FAILURE() << "no ContentError";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "levels/A/Level3.json: expected an object");
  }
}

}  // namespace

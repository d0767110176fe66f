/*
 * Checks how a patient's JSON becomes a descriptor, and which file and field an error names when
 * the JSON is wrong. The reading tests begin with the document from Ball, alter it where needed
 * and hand it to Read, which labels it "fruits/Ball.json". The last two tests turn to the asset
 * folder and to a real build, so they set the resource root first and put it back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/patients/PatientBuilder.h"
#include "content/patients/PatientDescriptor.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"

namespace {

using content::PatientDescriptor;
using nlohmann::json;

// The smallest patient the builder takes: a ball with one cut and its wound.
json Ball() {
  // Parsed anew on each call, so a test may change its copy freely. The cut has no axis and there
  // is no list of face expressions, which leaves both to the defaults the tests look for.
  return json::parse(R"({
    "name": "Ball",
    "body": {"shape": "sphere", "radius": 0.5, "color": [1, 0, 0], "fleshColor": [1, 1, 0]},
    "face": {"eyeX": 0.15, "eyeY": 0.1, "eyeSize": 0.1, "mouthY": -0.1, "mouthWidth": 0.2},
    "arms": {"y": 0, "length": 0.2, "radius": 0.03, "handRadius": 0.06, "color": [0, 1, 0]},
    "cuts": [{"start": [-0.2, -0.25], "end": [0.2, -0.25], "width": 0.08, "depth": 0.06}],
    "wounds": [{"cut": 0}]
  })");
}

// The path is only the label that errors carry; the content comes from `j`.
PatientDescriptor Read(const json& j) { return PatientDescriptor::FromJson(engine::JsonReader(j, "fruits/Ball.json")); }

TEST(PatientDescriptor, ReadsTheSmallestPatient) {
  const PatientDescriptor d = Read(Ball());
  EXPECT_EQ(d.name, "Ball");
  EXPECT_EQ(d.body.shape.kind, content::EShapeKind::Sphere);
  ASSERT_EQ(d.cuts.size(), 1u);
  EXPECT_EQ(d.cuts[0].axis, content::ECutAxis::X);  // mostly across: an X cut
  EXPECT_EQ(d.wounds[0].cut, 0);
  EXPECT_EQ(d.faceExpressions.size(), 4u);  // the default Sad, Happy, Surprised, Confused
}

TEST(PatientDescriptor, AnUpAndDownCutIsAZCut) {
  json j = Ball();
  // No axis is given, so it follows from the direction: this cut runs 0.05 across and 0.4 down,
  // mostly upright, and becomes Z. The ball's own cut runs 0.4 across and 0 down and is X.
  j["cuts"][0]["start"] = {0.0, 0.1};
  j["cuts"][0]["end"] = {0.05, -0.3};
  EXPECT_EQ(Read(j).cuts[0].axis, content::ECutAxis::Z);
}

// One change to the ball's JSON and the field that the resulting error must name.
struct BrokenCase {
  const char* what;
  const char* pointer;  // the JSON pointer changed
  json value;           // null: the field is removed
  const char* field;    // the field the error must name
};

class BrokenDescriptor : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDescriptor, NamesTheFileAndTheField) {
  const BrokenCase& c = GetParam();
  json j = Ball();
  const json::json_pointer pointer(c.pointer);
  // Writing null would leave the field present, so a null value erases the key from its parent
  // instead: "/cuts/0/start" erases "start" from "/cuts/0". This works only for keys of objects,
  // not for list entries. The other branch also creates a field the ball lacks, such as
  // "/body/patterns".
  if (c.value.is_null()) j[pointer.parent_pointer()].erase(pointer.back());
  else j[pointer] = c.value;
  try {
    Read(j);
    FAIL() << c.what << ": no error";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.File(), "fruits/Ball.json") << c.what;
    // Errors write the place with dots and brackets, not as a JSON pointer: "/cuts/0/start" is
    // reported as "cuts[0].start".
    EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
  }
}

// Some rows depend on their surroundings. The ball has one cut, so a wound of cut 3 points past
// the list; in the list of operations the first entry is valid, so the error must name index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDescriptor,
    testing::Values(BrokenCase{"no name", "/name", nullptr, "name"},
                    BrokenCase{"no body colour", "/body/color", nullptr, "body.color"},
                    BrokenCase{"a colour of words", "/body/color", "red", "body.color"},
                    BrokenCase{"an unknown shape", "/body/shape", "blob", "body.shape"},
                    BrokenCase{"a radius of text", "/body/radius", "big", "body.radius"},
                    BrokenCase{"no eye size", "/face/eyeSize", nullptr, "face.eyeSize"},
                    BrokenCase{"a zero eye size", "/face/eyeSize", 0, "face.eyeSize"},
                    BrokenCase{"no arms", "/arms", nullptr, "arms"},
                    BrokenCase{"a cut without a start", "/cuts/0/start", nullptr, "cuts[0].start"},
                    BrokenCase{"a cut on the y axis", "/cuts/0/axis", "Y", "cuts[0].axis"},
                    BrokenCase{"a wound of a missing cut", "/wounds/0/cut", 3, "wounds[0].cut"},
                    BrokenCase{"a wound cut of text", "/wounds/0/cut", "first", "wounds[0].cut"},
                    BrokenCase{"a pattern of an unknown kind", "/body/patterns",
                               json::parse(R"([{"kind": "dots", "color": [1, 1, 1]}])"), "body.patterns[0].kind"},
                    BrokenCase{"a part without a shape", "/parts",
                               json::parse(R"([{"name": "Leaf", "color": [0, 1, 0]}])"), "parts[0].shape"},
                    BrokenCase{"an unknown stage kind", "/operations", json::parse(R"(["Slice", "Slise"])"),
                               "operations[1]"},
                    BrokenCase{"an unknown cutting sound", "/cuttingSound", "Crunch", "cuttingSound"},
                    BrokenCase{"an expression of another mouth", "/faceExpressions",
                               json::parse(R"([{"faceExpression": "Sad", "mouthId": 3, "mouthValue": 100,
                                                "mouthInsideId": 0, "mouthInsideValue": 100}])"),
                               "faceExpressions[0].mouthId"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "no name"
      // becomes "no_name". The results must also differ from each other, so two descriptions may
      // not differ in punctuation alone.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(PatientDescriptor, AMissingPatientNamesItsFile) {
  engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
  try {
    // The asset folder must hold no patient called Durian, or this test loses its subject.
    content::PatientBuilder::Load("Durian");
    FAIL() << "no error";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Durian"), std::string::npos) << e.what();
  }
  engine::Resources::SetRoot("");
}

TEST(PatientDescriptor, TheSmallestPatientBuildsWithItsCutAndWound) {
  engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
  engine::World world;
  const content::PatientParts parts = content::PatientBuilder::Build(world, Read(Ball()));
  EXPECT_EQ(parts.root->name, "Ball");
  EXPECT_EQ(parts.bodyRenderer->BlendShapeCount(), 1);
  ASSERT_EQ(parts.cuts.size(), 1u);
  ASSERT_EQ(parts.wounds.size(), 1u);
  // The wound names cut 0, so both must use the same shape of the body mesh.
  EXPECT_EQ(parts.wounds[0].blendShapeIndex, parts.cuts[0].blendShapeIndex);
  // The cut's ends lie on the ball's skin, in front.
  for (const auto& end : {parts.cuts[0].start, parts.cuts[0].end}) {
    // The descriptor gives only x and y; the builder finds z on the skin. For the end at (0.2,
    // -0.25) on a ball of radius 0.5, z is -sqrt(0.25 - 0.04 - 0.0625), about -0.38, where
    // negative z is the front.
    EXPECT_NEAR(glm::length(end->transform.LocalPosition()), 0.5f, 0.01f);
    EXPECT_LT(end->transform.LocalPosition().z, 0.0f);
  }
  engine::Resources::SetRoot("");
}

}  // namespace

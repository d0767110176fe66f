/*
 * Checks how animation tracks and clips are sampled and how clip and controller JSON is read or
 * refused. The sampling tests build tracks and clips directly in code and compare values at chosen
 * times. The loading tests parse a literal with nlohmann::json, wrap it in a JsonReader and hand
 * that to a FromJson function. Failing input goes through ExpectError, which compares the whole
 * error text, so a change of wording, field path or file prefix in the loaders shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"

using namespace engine;

namespace {

// Builds a track in code; path and name keep their defaults, as sampling works without them.
AnimationTrack Track(EAnimatedProperty property, std::initializer_list<AnimationKey> keys) {
  AnimationTrack track;
  track.property = property;
  track.keys = keys;
  return track;
}

TEST(AnimationTrackTest, InterpolatesLinearlyAndHoldsOutsideTheKeys) {
  const AnimationTrack track =
      Track(EAnimatedProperty::LocalPosition, {{0, Vec4(0)}, {1, Vec4(10)}, {3, Vec4(30, -30, 0, 0)}});
  // Vec4(10) fills all four components, and each one is interpolated on its own. Time 2 lies
  // halfway between the keys at 1 and 3, so x goes from 10 to 20, y from 10 to -10, and z and w
  // from 10 to 5. Before the first key and after the last the end value holds.
  const std::pair<float, Vec4> cases[] = {
      {-1.0f, Vec4(0)},
      {0.0f, Vec4(0)},
      {0.5f, Vec4(5)},
      {1.0f, Vec4(10)},
      {2.0f, Vec4(20, -10, 5, 5)},
      {4.0f, Vec4(30, -30, 0, 0)},
  };
  for (const auto& [time, value] : cases) {
    const Vec4 v = track.Sample(time);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], value[i], 1e-5f) << "t=" << time << " component " << i;
  }
}

// An active track must not blend: a linear sample at 0.99 s would give 0.99, but the value stays 0
// until the key at 1 s. A key counts from its own time on, so exactly 2 s already gives 0.
TEST(AnimationTrackTest, ActiveFlagStepsAtEachKey) {
  const AnimationTrack track = Track(EAnimatedProperty::Active, {{0, Vec4(0)}, {1, Vec4(1)}, {2, Vec4(0)}});
  const std::pair<float, float> cases[] = {{0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {1.5f, 1}, {2.0f, 0}, {5.0f, 0}};
  for (const auto& [time, value] : cases) EXPECT_EQ(track.Sample(time).x, value) << "t=" << time;
}

// LocalTime maps playing time into the clip. With a length of 2, once clamps -1 to 0 and 7 to 2,
// while loop takes the remainder, so 2.5 gives 0.5 and 5 gives 1.
TEST(AnimationClipTest, OnceClampsAndLoopWraps) {
  AnimationClip clip;
  clip.length = 2.0f;
  // These cases rely on a new clip starting in once mode, since wrapMode is first set below.
  const std::pair<float, float> once[] = {{-1, 0}, {0.5f, 0.5f}, {2, 2}, {7, 2}};
  for (const auto& [time, local] : once) EXPECT_FLOAT_EQ(clip.LocalTime(time), local) << time;
  clip.wrapMode = EWrapMode::Loop;
  const std::pair<float, float> loop[] = {{0.5f, 0.5f}, {2.5f, 0.5f}, {5, 1}};
  for (const auto& [time, local] : loop) EXPECT_FLOAT_EQ(clip.LocalTime(time), local) << time;
}

// The form of a key's value depends on the property: three numbers for position, rotation and
// scale, one for a blend shape or material float, three or four for a colour, a boolean for the
// active flag.
TEST(AnimationClipTest, ReadsTracksOfEveryKindFromJson) {
  const AnimationClip clip = AnimationClip::FromJson(JsonReader(nlohmann::json::parse(R"({
    "name": "Blink", "wrap": "loop",
    "tracks": [
      {"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]]},
      {"path": "Eyes", "property": "localRotation", "keys": [[0, [0, 90, 0]]]},
      {"property": "localScale", "keys": [[0, [1, 1, 1]]]},
      {"path": "Face", "property": "blendShape", "name": "Smile", "keys": [[0, 0], [1.5, 100]]},
      {"path": "Face", "property": "materialFloat", "name": "_Glow", "keys": [[0, 0.5]]},
      {"path": "Face", "property": "materialColor", "name": "_Color", "keys": [[0, [1, 0.5, 0]], [1, [0, 0, 0, 0.5]]]},
      {"path": "Tear", "property": "active", "keys": [[0, false], [1, true]]}
    ]
  })"),
                                                                "Blink.json"));
  EXPECT_EQ(clip.name, "Blink");
  EXPECT_EQ(clip.wrapMode, EWrapMode::Loop);
  // The latest key of all tracks counts: the blend shape ends at 1.5 s, the others at 1 s or
  // sooner.
  EXPECT_FLOAT_EQ(clip.length, 1.5f);  // the last key when no length is given
  ASSERT_EQ(clip.tracks.size(), 7u);
  EXPECT_EQ(clip.tracks[0].path, "Eyes/Left");
  EXPECT_EQ(clip.tracks[2].path, "");
  EXPECT_EQ(clip.tracks[3].property, EAnimatedProperty::BlendShape);
  EXPECT_EQ(clip.tracks[3].name, "Smile");
  EXPECT_EQ(clip.tracks[5].keys[0].value, Vec4(1, 0.5f, 0, 1));  // alpha defaults to 1
  EXPECT_EQ(clip.tracks[6].keys[1].value.x, 1.0f);
}

// One failing input and its exact message. The pointers are borrowed, so the strings must outlive
// the ExpectError call.
struct BadContent {
  const char* json;
  const char* error;
};

// Passes only when load throws a ContentError whose text equals c.error. The file name given here
// becomes the prefix of that text. An exception of another type is not caught, and GoogleTest
// reports it as a failure of the calling test.
void ExpectError(const BadContent& c, const std::string& file, const std::function<void(const JsonReader&)>& load) {
  SCOPED_TRACE(c.json);
  try {
    load(JsonReader(nlohmann::json::parse(c.json), file));
    // Reached only when load returns normally; without it, wrongly accepted input would pass.
    ADD_FAILURE() << "no error, expected: " << c.error;
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), c.error);
  }
}

TEST(AnimationClipTest, JsonErrorsNameTheField) {
  // Indices in a field path count from zero and lead to the faulty element: 'tracks[0].keys[1][1]'
  // is the value of the second key, where [1, 1] is one number short. Keys out of order are
  // reported at the later one, so 1 followed by 0.5 names keys[1].
  const BadContent cases[] = {
      {R"({"tracks": []})", "clip.json: field 'name': missing"},
      {R"({"name": "A", "wrap": "pingpong", "tracks": []})", "clip.json: field 'wrap': expected one of once, loop"},
      {R"({"name": "A"})", "clip.json: field 'tracks': missing"},
      {R"({"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
       "clip.json: field 'tracks[0].property': expected one of localPosition, localRotation, localScale, "
       "blendShape, materialFloat, materialColor, active"},
      {R"({"name": "A", "tracks": [{"property": "blendShape", "keys": [[0, 1]]}]})",
       "clip.json: field 'tracks[0].name': missing"},
      {R"({"name": "A", "tracks": [{"property": "localScale", "keys": []}]})",
       "clip.json: field 'tracks[0].keys': expected at least one key"},
      {R"({"name": "A", "tracks": [{"property": "localScale", "keys": [[0, [1, 1, 1]], [1, [1, 1]]]}]})",
       "clip.json: field 'tracks[0].keys[1][1]': expected an array of 3 numbers"},
      {R"({"name": "A", "tracks": [{"property": "materialColor", "name": "_Color", "keys": [[0, 1]]}]})",
       "clip.json: field 'tracks[0].keys[0][1]': expected an array of 3 or 4 numbers"},
      {R"({"name": "A", "tracks": [{"property": "active", "keys": [[0, 1]]}]})",
       "clip.json: field 'tracks[0].keys[0][1]': expected true or false"},
      {R"({"name": "A", "tracks": [{"property": "blendShape", "name": "S", "keys": [[1, 0], [0.5, 1]]}]})",
       "clip.json: field 'tracks[0].keys[1]': expected keys in time order"},
      {R"({"name": "A", "tracks": [{"property": "blendShape", "name": "S", "keys": [{"t": 0, "v": 1}]}]})",
       "clip.json: field 'tracks[0].keys[0]': expected [time, value]"},
      {R"({"name": "A", "length": -1, "tracks": []})", "clip.json: field 'length': expected a number of at least 0"},
  };
  for (const BadContent& c : cases)
    ExpectError(c, "clip.json", [](const JsonReader& r) { AnimationClip::FromJson(r); });
}

// Besides the form of each field, loading checks names across the controller: clips, parameters
// and states must exist where they are referred to, and parameter and state names must be unique.
TEST(AnimatorControllerTest, JsonErrorsNameTheField) {
  // A fragment without its outer braces, to be joined into a full object. It declares one
  // parameter of each kind, so a case can refer to an existing parameter of the wrong kind, such
  // as the int 'Mood' as a timeParameter.
  const std::string head = R"("parameters": [{"name": "Open", "type": "trigger"}, {"name": "Happy", "type": "bool"},
                                           {"name": "Mood", "type": "int"}, {"name": "Cut", "type": "float"}],
                             "clips": [{"name": "Wave", "tracks": []}])";
  const std::string states = R"(, "states": [{"name": "Idle"}, {"name": "Wave", "clip": "Wave"}])";
  // Puts one transition into an otherwise valid controller, so the faulty part is found under
  // 'transitions[0]'.
  const auto withTransition = [&](const std::string& transition) {
    return "{" + head + states + R"(, "transitions": [)" + transition + "]}";
  };
  // Which condition modes are accepted depends on the parameter's kind: equals is refused for the
  // float 'Cut' and greater for the bool 'Happy', while the int 'Mood' must give both a mode and a
  // value. A mode that no kind has, such as 'above', is answered with the list of known ones.
  const std::string cases[][2] = {
      {"{" + head + "}", "patient.json: field 'states': missing"},
      {"{" + head + R"(, "states": []})", "patient.json: field 'states': expected at least one state"},
      {R"({"parameters": [{"name": "X", "type": "double"}], "states": [{"name": "Idle"}]})",
       "patient.json: field 'parameters[0].type': expected one of float, int, bool, trigger"},
      {R"({"parameters": [{"name": "X", "type": "int"}, {"name": "X", "type": "bool"}], "states": [{"name": "Idle"}]})",
       "patient.json: field 'parameters[1].name': duplicate parameter 'X'"},
      {"{" + head + R"(, "states": [{"name": "Idle", "clip": "Blink"}]})",
       "patient.json: field 'states[0].clip': no clip named 'Blink'"},
      {"{" + head + R"(, "states": [{"name": "Idle"}, {"name": "Idle"}]})",
       "patient.json: field 'states[1].name': duplicate state 'Idle'"},
      {"{" + head + R"(, "states": [{"name": "any"}]})",
       "patient.json: field 'states[0].name': 'any' is reserved for transitions from any state"},
      {"{" + head + R"(, "states": [{"name": "Idle", "timeParameter": "Mood"}]})",
       "patient.json: field 'states[0].timeParameter': no float parameter named 'Mood'"},
      {"{" + head + R"(, "states": [{"name": "Idle", "speedParameter": "Happy"}]})",
       "patient.json: field 'states[0].speedParameter': no float parameter named 'Happy'"},
      {"{" + head + R"(, "states": [{"name": "Idle", "mirrorParameter": "Flip"}]})",
       "patient.json: field 'states[0].mirrorParameter': no bool parameter named 'Flip'"},
      {"{" + head + states + R"(, "defaultState": "Sleep"})",
       "patient.json: field 'defaultState': no state named 'Sleep'"},
      {withTransition(R"({"from": "Idle", "to": "Dance", "exitTime": 1})"),
       "patient.json: field 'transitions[0].to': no state named 'Dance'"},
      {withTransition(R"({"to": "Wave", "exitTime": 1})"), "patient.json: field 'transitions[0].from': missing"},
      {withTransition(R"({"from": "Idle", "to": "Wave"})"),
       "patient.json: field 'transitions[0]': expected conditions or an exit time"},
      {withTransition(R"({"from": "any", "to": "Wave", "conditions": [{"parameter": "Opne"}]})"),
       "patient.json: field 'transitions[0].conditions[0].parameter': no parameter named 'Opne'"},
      {withTransition(R"({"from": "any", "to": "Wave", "conditions": [{"parameter": "Happy", "mode": "greater"}]})"),
       "patient.json: field 'transitions[0].conditions[0].mode': 'greater' does not apply to the bool parameter "
       "'Happy'"},
      {withTransition(R"({"from": "any", "to": "Wave", "conditions": [{"parameter": "Mood", "value": 2}]})"),
       "patient.json: field 'transitions[0].conditions[0].mode': missing"},
      {withTransition(R"({"from": "any", "to": "Wave", "conditions": [{"parameter": "Mood", "mode": "equals"}]})"),
       "patient.json: field 'transitions[0].conditions[0].value': missing"},
      {withTransition(
           R"({"from": "any", "to": "Wave", "conditions": [{"parameter": "Cut", "mode": "equals", "value": 1}]})"),
       "patient.json: field 'transitions[0].conditions[0].mode': 'equals' does not apply to the float parameter 'Cut'"},
      {withTransition(
           R"({"from": "any", "to": "Wave", "conditions": [{"parameter": "Cut", "mode": "above", "value": 1}]})"),
       "patient.json: field 'transitions[0].conditions[0].mode': expected one of trigger, equals, notEquals, "
       "greater, less"},
      {R"({"clips": [{"name": "Wave", "tracks": [{"property": "active", "keys": [[0, 2]]}]}], "states": [{"name": "Idle"}]})",
       "patient.json: field 'clips[0].tracks[0].keys[0][1]': expected true or false"},
  };
  for (const auto& c : cases) {
    const BadContent bad{c[0].c_str(), c[1].c_str()};
    ExpectError(bad, "patient.json", [](const JsonReader& r) { AnimatorController::FromJson(r); });
  }
}

}  // namespace

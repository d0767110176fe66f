/*
 * Evaluates curves at chosen times and compares the values with ones worked out by hand, for
 * curves built in code and for curves read from JSON. A key holds time, value, incoming slope and
 * outgoing slope, and between two keys the curve is a cubic Hermite segment. ExpectSamples does
 * the comparison for nearly all tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Curve.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"

namespace {

using engine::Curve;
using engine::Keyframe;

struct Sample {
  float t;
  float value;
};

void ExpectSamples(const Curve& curve, const std::vector<Sample>& samples) {
  for (const Sample& s : samples) {
    SCOPED_TRACE("t = " + std::to_string(s.t));
    EXPECT_NEAR(curve.Evaluate(s.t), s.value, 1e-5f);
  }
}

TEST(Curve, LinearIsStraightAndConstantBeyondTheEnds) {
  ExpectSamples(Curve::Linear(1, 0, 3, 10), {{-5, 0}, {1, 0}, {1.5f, 2.5f}, {2, 5}, {2.9f, 9.5f}, {3, 10}, {100, 10}});
  ExpectSamples(Curve::Linear(0, 5, 1, -5), {{0.25f, 2.5f}, {0.75f, -2.5f}});
}

TEST(Curve, EaseInOutIsSmoothstep) {
  // Smoothstep is 3u^2 - 2u^3, so u = 0.25 gives 0.1875 - 0.03125 = 0.15625. The second curve maps
  // time 2.5 to the same u and gives 10 + 10 * 0.15625 = 11.5625.
  ExpectSamples(Curve::EaseInOut(0, 0, 1, 1),
                {{-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {2, 1}});
  ExpectSamples(Curve::EaseInOut(2, 10, 4, 20), {{3, 15}, {2.5f, 11.5625f}});
}

// Tangents are slopes per unit of time: the segment's length scales them.
TEST(Curve, HermiteUsesOutAndInTangents) {
  // At 0.5 the values alone give 0.5, and the outgoing slope 2 adds 0.125 * 2, which makes 0.75.
  const Curve curve({{0, 0, 0, 2}, {1, 1, 0, 0}, {3, 1, 0, 0}});
  ExpectSamples(curve, {{0, 0}, {0.5f, 0.75f}, {1, 1}, {2, 1}, {3, 1}});
  // This segment is 2 long with slope 1 at both ends, a straight line. Without scaling the slopes
  // by the length, time 0.5 would give about 0.41 instead of 0.5.
  const Curve stretched({{0, 0, 0, 1}, {2, 2, 1, 0}});
  ExpectSamples(stretched, {{0.5f, 0.5f}, {1, 1}, {1.5f, 1.5f}});
}

TEST(Curve, HitsEveryKeyExactly) {
  const Curve curve({{0, 3, 5, 5}, {0.5f, -1, -9, 2}, {1.25f, 7, 0, 4}, {4, 2, 1, 1}});
  // Compared without tolerance: at a key's time the stored value itself must come back, whatever
  // the slopes are.
  for (const Keyframe& key : curve.Keys()) EXPECT_EQ(curve.Evaluate(key.time), key.value);
}

TEST(Curve, EdgeShapes) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Curve curve;
    std::vector<Sample> samples;
  };
  // An empty curve gives 0 and a single key its value everywhere. An infinite outgoing slope holds
  // the left value until the next key. Where two keys share a time the later one wins at that
  // time, and a NaN time gives the first key's value.
  const std::vector<Case> cases = {
      {"empty", Curve(), {{-1, 0}, {0, 0}, {1, 0}}},
      {"one key", Curve({{2, 4, 1, 1}}), {{0, 4}, {2, 4}, {9, 4}}},
      {"keys out of order", Curve({{1, 10, 10, 10}, {0, 0, 10, 10}}), {{0.5f, 5}}},
      {"step", Curve({{0, 1, 0, inf}, {1, 2, 0, 0}}), {{0, 1}, {0.99f, 1}, {1, 2}}},
      {"jump at equal times",
       Curve({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}),
       {{0.5f, 0}, {1, 5}, {1.5f, 5}}},
      {"nan time", Curve::Linear(0, 3, 1, 4), {{std::numeric_limits<float>::quiet_NaN(), 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSamples(c.curve, c.samples);
  }
}

TEST(Curve, AddKeyKeepsTimeOrder) {
  Curve curve;
  curve.AddKey({2, 20, 10, 10});
  curve.AddKey({0, 0, 10, 10});
  curve.AddKey({1, 10, 10, 10});
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.StartTime(), 0);
  EXPECT_EQ(curve.EndTime(), 2);
  ExpectSamples(curve, {{0.5f, 5}, {1.5f, 15}});
}

engine::Curve ReadCurve(const char* json) {
  return engine::JsonReader(nlohmann::json::parse(json), "curve.json").AsCurve();
}

TEST(Curve, ReadFromContent) {
  struct Case {
    const char* json;
    std::vector<Sample> samples;
  };
  // Keys without slopes get them from their neighbours. In the peak case the first key leaves with
  // slope 10 and the peak is flat, so time 0.5 gives 5 + 0.125 * 10 = 6.25. An array key has two
  // numbers, or four when it includes both slopes.
  const std::vector<Case> cases = {
      {"[[0, 0], [1, 10]]", {{0.5f, 5}, {2, 10}}},                 // two keys: a straight line
      {"[[0, 0], [1, 10], [2, 0]]", {{1, 10}, {0.5f, 6.25f}}},     // peak gets a flat tangent
      {"[[0, 0], [1, 1], [2, 2]]", {{0.5f, 0.5f}, {1.5f, 1.5f}}},  // collinear keys stay straight
      {"[[2, 10], [0, 0]]", {{1, 5}}},                             // sorted by time
      {"[[7, 3]]", {{0, 3}, {9, 3}}},
      {R"([{"t": 0, "v": 0, "out": 0}, {"t": 1, "v": 1, "in": 0}])", {{0.25f, 0.15625f}}},
      {R"([{"t": 0, "v": 0, "in": 5, "out": 2}, [1, 1, 0, 0], [3, 1, 0, 0]])", {{0.5f, 0.75f}, {2, 1}}},
      {R"([{"t": 0, "v": 0}, {"t": 1, "v": 10}])", {{0.5f, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ExpectSamples(ReadCurve(c.json), c.samples);
  }
}

TEST(Curve, ContentWithBadKeysIsRefused) {
  // Each text is valid JSON, so it is the reading of the keys that refuses it. An empty list is
  // refused too, although an empty Curve can be evaluated.
  for (const char* json : {R"({"t": 0})", "[]", "3", "[[0]]", "[[0, 1, 2]]", R"([["a", 1]])", R"([{"t": 0}])",
                           R"([{"v": 0}])", R"([{"t": 0, "v": 1, "in": "x"}])"}) {
    SCOPED_TRACE(json);
    EXPECT_THROW(ReadCurve(json), engine::ContentError);
  }
}

}  // namespace

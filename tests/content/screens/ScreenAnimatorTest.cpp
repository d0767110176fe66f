/*
 * Plays a node's appear and pulse animations by showing it, stepping for a set time and reading
 * its scale or anchored position. Node builds the object hidden; SetActive(true) starts the
 * animation and SetActive(false) must put the node back at rest. The last two tests add a press,
 * because the pop, the pulse and the button's own shrink all end up in the same local scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/screens/ScreenAnimator.h"
#include "engine/ui/Button.h"
#include "tests/content/screens/ScreenFixture.h"

using namespace engine;
using content::ScreenAnimator;

namespace {

// One animated node on a screen of its own, built hidden so each test decides when it appears.
class ScreenAnimatorTest : public screentest::ScreenFixture {
 protected:
  // The screen built last, owned by the world. Another call to Node replaces the pointer, so a
  // test that builds several destroys each one first.
  SceneObject* screen = nullptr;

  // Completes a partial description: the name and the hidden state are forced, while kind and size
  // are filled in only when the test gives none.
  SceneObject& Node(const nlohmann::json& node) {
    nlohmann::json n = node;
    n["name"] = "Node";
    n["active"] = false;
    if (!n.contains("kind")) n["kind"] = "button";
    if (!n.contains("size")) n["size"] = {400, 200};
    screen = &content::ScreenBuilder::Build(world, JsonReader({{"name", "Screen"}, {"children", {n}}}, "test.json"));
    return At(*screen, "Node");
  }
  static float ScaleOf(const SceneObject& o) { return o.transform.LocalScale().x; }
  static Vec2 PositionOf(const SceneObject& o) { return o.GetComponent<RectTransform>()->anchoredPosition; }
};

TEST_F(ScreenAnimatorTest, APopGrowsFromNothingOvershootsAndSettlesAtItsOwnScaleEachTimeItIsShown) {
  SceneObject& node = Node({{"scale", 1.5}, {"appear", {{"type", "pop"}, {"duration", 0.4}, {"delay", 0.1}}}});
  // The second showing proves that the pop starts again from 0 and still ends at 1.5, not at a
  // scale left over from the first.
  for (int showing = 0; showing < 2; ++showing) {
    node.SetActive(true);
    // Read before any step: the node must shrink in the act of being shown, or it would flash at
    // full size for a frame.
    EXPECT_FLOAT_EQ(ScaleOf(node), 0.0f);
    StepSeconds(0.1f);
    EXPECT_NEAR(ScaleOf(node), 0.0f, 1e-3f) << "still waiting out the delay";
    float largest = 0.0f;
    // These frames have to outlast the 0.4 s pop, since the settled scale is read right after
    // them.
    for (int frame = 0; frame < 30; ++frame) {
      world.Step();
      largest = std::max(largest, ScaleOf(node));
    }
    // The peak must pass 1.5 * 1.05 = 1.575, above the resting scale of 1.5.
    EXPECT_GT(largest, 1.5f * 1.05f) << "out-back overshoots";
    EXPECT_FLOAT_EQ(ScaleOf(node), 1.5f);
    EXPECT_FALSE(node.GetComponent<ScreenAnimator>()->IsAppearing());
    node.SetActive(false);
  }
}

TEST_F(ScreenAnimatorTest, HidingMidAnimationPutsTheNodeBackAtRestAtOnce) {
  struct Case {
    const char* name;
    nlohmann::json node;
  };
  const Case cases[] = {
      {"pop", {{"appear", {{"type", "pop"}, {"duration", 1.0}}}}},
      {"slide", {{"position", {50, 300}}, {"appear", {{"type", "slide"}, {"from", {0, -500}}, {"duration", 1.0}}}}},
      {"pulse", {{"pulse", {{"scale", 1.2}, {"period", 1.0}}}}},
  };
  for (const Case& c : cases) {
    SceneObject& node = Node(c.node);
    const Vec2 rest = PositionOf(node);
    node.SetActive(true);
    // Stops 0.3 s into animations of 1 s, while scale or position is away from rest.
    StepSeconds(0.3f);
    node.SetActive(false);
    EXPECT_FLOAT_EQ(ScaleOf(node), 1.0f) << c.name;
    EXPECT_EQ(PositionOf(node), rest) << c.name;
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(node), 1.0f) << c.name << ": nothing moves it while hidden";
    world.DestroyImmediate(*screen);
  }
}

TEST_F(ScreenAnimatorTest, ASlideStartsAtItsOffsetAndEndsWhereTheNodeRests) {
  SceneObject& node =
      Node({{"position", {0, 300}}, {"appear", {{"type", "slide"}, {"from", {0, -800}}, {"duration", 0.5}}}});
  node.SetActive(true);
  // The start is the resting place plus "from": 300 - 800 = -500, in force as soon as the node is
  // shown.
  EXPECT_EQ(PositionOf(node), Vec2(0.0f, -500.0f));
  StepSeconds(0.25f);
  EXPECT_GT(PositionOf(node).y, -500.0f);
  EXPECT_LT(PositionOf(node).y, 300.0f);
  // Brings the total to 0.6 s, a little past the 0.5 s slide, so that rounding to whole frames
  // does not matter.
  StepSeconds(0.35f);
  EXPECT_EQ(PositionOf(node), Vec2(0.0f, 300.0f));
}

TEST_F(ScreenAnimatorTest, APulseBreathesBetweenItsScaleAndItsPulseScaleAfterThePop) {
  SceneObject& node =
      Node({{"appear", {{"type", "pop"}, {"duration", 0.2}}}, {"pulse", {{"scale", 1.1}, {"period", 1.0}}}});
  node.SetActive(true);
  StepSeconds(0.25f);
  EXPECT_TRUE(node.GetComponent<ScreenAnimator>()->IsPulsing());
  // Both start outside the possible range, so the first frame replaces them. The frames that
  // follow must cover a whole 1 s period to meet both extremes.
  float low = 10.0f, high = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    world.Step();
    low = std::min(low, ScaleOf(node));
    high = std::max(high, ScaleOf(node));
  }
  EXPECT_NEAR(low, 1.0f, 0.01f);
  EXPECT_NEAR(high, 1.1f, 0.01f);
}

TEST_F(ScreenAnimatorTest, APressedPulsingButtonShowsBothThePulseAndThePressShrink) {
  SceneObject& node = Node({{"pulse", {{"scale", 1.1}, {"period", 1.0}}}, {"pressedScale", 0.8}});
  node.SetActive(true);
  StepSeconds(0.25f);
  const Vec2 centre = CentreOf(node);
  world.input.PushMouseDown(centre);
  // Long enough for the shrink to reach its full 0.8 while the pulse goes on.
  StepSeconds(0.3f);
  const ScreenAnimator& animator = *node.GetComponent<ScreenAnimator>();
  EXPECT_FLOAT_EQ(node.GetComponent<Button>()->JuiceFactor(), 0.8f);
  EXPECT_FLOAT_EQ(ScaleOf(node), animator.ScaleFactor());
  // The two factors multiply: with a pulse between 1.0 and 1.1 the scale stays between 0.8 and
  // 0.88, give or take a rounding margin.
  EXPECT_LT(ScaleOf(node), 0.8f * 1.1f + 1e-4f);
  EXPECT_GT(ScaleOf(node), 0.8f - 1e-4f);
}

TEST_F(ScreenAnimatorTest, ReleasingAButtonPressedDuringItsPopLeavesItAtFullSize) {
  SceneObject& node = Node({{"appear", {{"type", "pop"}, {"duration", 0.5}}}});
  node.SetActive(true);
  // The press lands halfway through the pop, when the scale is not the resting one. A button that
  // took this moment's scale for its full size would return to the wrong size on release.
  StepSeconds(0.25f);
  const Vec2 centre = CentreOf(node);
  world.input.PushMouseDown(centre);
  StepSeconds(0.6f);  // the pop ends while the finger is down
  world.input.PushMouseUp(centre);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(ScaleOf(node), 1.0f);
}

}  // namespace

/*
 * Checks that an element with a "landscape" block changes its anchors and position when the window
 * turns on its side and returns to its upright place afterwards. The window is turned by writing
 * its size into the world's input and stepping once, after which the element's RectTransform is
 * read. A second test checks that such a block is refused on an element that slides in.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/screens/AspectPlacement.h"
#include "engine/resources/ContentError.h"
#include "tests/content/screens/ScreenFixture.h"
#include "tests/support/Near.h"

using namespace engine;
using content::ScreenBuilder;

namespace {

// A column of buttons at the bottom of an upright screen that stands at the right of one on its side.
const char* const SCREEN = R"({"name": "Probe", "children": [
  {"name": "Claim", "kind": "rect", "anchor": [0.5, 0], "position": [0, 400], "size": [600, 200],
   "landscape": {"anchor": [1, 0.5], "position": [-380, -90]}}
]})";

class AspectPlacementTest : public screentest::ScreenFixture {
 protected:
  // The path is a label for error messages; the screen itself is built from the string.
  SceneObject& BuildProbe(const char* json) {
    return ScreenBuilder::Build(world, JsonReader(nlohmann::json::parse(json), "screens/probe.json"));
  }
  void SetWindow(int width, int height) {
    world.input.screenWidth = width;
    world.input.screenHeight = height;
    // The step gives the placement its chance to react before the caller looks.
    world.Step();
  }
};

TEST_F(AspectPlacementTest, AnElementTakesItsLandscapePlaceWhenTheWindowTurnsAndComesBack) {
  SetWindow(540, 960);
  SceneObject& root = BuildProbe(SCREEN);
  // Fetched once and kept across all the sizes, so the element has to be moved in place and not
  // rebuilt.
  const RectTransform& claim = *At(root, "Claim").GetComponent<RectTransform>();
  struct Case {
    int width, height;
    Vec2 anchor, position;
  };
  const Case cases[] = {
      {540, 960, {0.5f, 0.0f}, {0, 400}},
      {960, 540, {1.0f, 0.5f}, {-380, -90}},
      {1024, 768, {1.0f, 0.5f}, {-380, -90}},
      {768, 1024, {0.5f, 0.0f}, {0, 400}},  // a tablet held upright is portrait again
  };
  // The order matters: the element goes from upright to landscape, stays there at another ratio
  // (1024 is still wider than 768) and then has to come back.
  for (const Case& c : cases) {
    SetWindow(c.width, c.height);
    EXPECT_TRUE(support::Near(claim.anchorMin, c.anchor)) << c.width << "x" << c.height;
    EXPECT_TRUE(support::Near(claim.anchorMax, c.anchor)) << c.width << "x" << c.height;
    EXPECT_TRUE(support::Near(claim.anchoredPosition, c.position)) << c.width << "x" << c.height;
    EXPECT_TRUE(support::Near(claim.sizeDelta, Vec2(600, 200))) << "what landscape leaves out stays";
  }
}

TEST_F(AspectPlacementTest, ALandscapePlaceIsRefusedForAnElementThatSlidesIn) {
  const char* const sliding = R"({"name": "Probe", "children": [
    {"name": "Coins", "kind": "rect", "appear": {"type": "slide"}, "landscape": {"position": [0, 10]}}
  ]})";
  try {
    BuildProbe(sliding);
    FAIL() << "a sliding element with a landscape place was accepted";
  } catch (const ContentError& e) {
    // The message must name both the file and the offending block, so that whoever wrote the
    // screen can find it.
    EXPECT_NE(std::string(e.what()).find("screens/probe.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("landscape"), std::string::npos) << e.what();
  }
}

}  // namespace

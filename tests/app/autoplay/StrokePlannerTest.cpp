/*
 * Checks that a planned stroke keeps its start and is shortened along its own line to end inside
 * the screen's margin, and that a start outside that margin gives no stroke.
 */
#include <gtest/gtest.h>

#include "app/autoplay/StrokePlanner.h"

namespace {

using app::StrokePlanner;
using engine::Vec2;

TEST(StrokePlannerTest, KeepsStrokesOnTheScreen) {
  const Vec2 screen(540.0f, 960.0f);
  const float m = StrokePlanner::EDGE_MARGIN;
  struct Case {
    const char* name;
    Vec2 from, to;
    bool planned;
    Vec2 end;
  };
  // The slanted stroke falls 2 pixels for each 1 to the right, so dropping 104 - m moves it (104 -
  // m) / 2 across. The corner one meets the right margin first, after 40 - m both ways.
  const Case cases[] = {
      {"inside", {100, 100}, {300, 200}, true, {300, 200}},
      {"end past the right edge", {440, 100}, {640, 100}, true, {540 - m, 100}},
      {"end below the bottom, slanted", {100, 104}, {200, -96}, true, {100 + (104 - m) / 2, m}},
      {"end past a corner", {500, 900}, {600, 1000}, true, {540 - m, 940 - m}},
      {"start off the screen", {-10, 100}, {100, 100}, false, {}},
      {"start in the margin", {100, m / 2}, {100, 100}, false, {}},
  };
  for (const Case& c : cases) {
    const auto stroke = StrokePlanner::Fit(screen, c.from, c.to);
    ASSERT_EQ(stroke.has_value(), c.planned) << c.name;
    if (!stroke) continue;
    EXPECT_EQ(stroke->from, c.from) << c.name;
    EXPECT_NEAR(stroke->to.x, c.end.x, 1e-3f) << c.name;
    EXPECT_NEAR(stroke->to.y, c.end.y, 1e-3f) << c.name;
  }
}

}  // namespace

/*
 * Checks the exact text of the run report's lines and the parsing of mode names, with fixed
 * records and no game running.
 */
#include <gtest/gtest.h>

#include "app/autoplay/EAutoplayMode.h"
#include "app/autoplay/RunReport.h"

namespace {

using app::LevelRecord;
using app::RunReport;

TEST(RunReportTest, OneLinePerLevelAndASummary) {
  // Times are shown to one decimal, so 21.44 becomes 21.4 and tomato's 2.46 becomes 2.5.
  const LevelRecord banana{3, "Banana", {"Slice", "Stitch"}, 75, 21.44f};
  const LevelRecord tomato{1, "Tomato", {"Slice"}, 50, 2.46f};
  EXPECT_EQ(RunReport::LevelLine(banana), "level 3 Banana [Slice, Stitch] coins 75 in 21.4 s");
  EXPECT_EQ(RunReport::LevelLine(tomato), "level 1 Tomato [Slice] coins 50 in 2.5 s");
  // Coins are summed, 50 + 75 = 125. A float holds 95.25 exactly, so it is a true tie and comes
  // out with the even digit, 95.2.
  EXPECT_EQ(RunReport::Summary({tomato, banana}, 95.25f), "autoplay: 2 levels, coins 125, game time 95.2 s");
  EXPECT_EQ(RunReport::Summary({tomato}, 3.0f), "autoplay: 1 level, coins 50, game time 3.0 s");
  EXPECT_EQ(RunReport::Summary({}, 0.0f), "autoplay: 0 levels, coins 0, game time 0.0 s");
  EXPECT_EQ(RunReport::HospitalPart(7, 2), ", upgrades bought 7, tools unlocked 2");
}

TEST(AutoplayModeTest, ModesByName) {
  EXPECT_TRUE(app::ParseAutoplayMode("") == app::EAutoplayMode::Plain);
  EXPECT_TRUE(app::ParseAutoplayMode("rewarded") == app::EAutoplayMode::Rewarded);
  EXPECT_TRUE(app::ParseAutoplayMode("monkey") == app::EAutoplayMode::Monkey);
  EXPECT_TRUE(app::ParseAutoplayMode("touch") == app::EAutoplayMode::Touch);
  EXPECT_TRUE(app::ParseAutoplayMode("hospital") == app::EAutoplayMode::Hospital);
  // Names are matched with their case, and an unknown one gives an empty optional.
  EXPECT_FALSE(app::ParseAutoplayMode("Monkey").has_value());
}

}  // namespace

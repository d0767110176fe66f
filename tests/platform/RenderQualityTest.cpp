/*
 * Checks how a render quality is chosen and adjusted: parsed from text, guessed from the
 * renderer's name, turned into settings, and moved up or down by a governor that watches frame
 * times. The governor tests feed whole windows of made-up frame times and read the quality after
 * them, so they need no graphics device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RenderQuality.h"

using platform::ERenderQuality;
using platform::QualityGovernor;

namespace {

TEST(RenderQualityTest, FlagTextParsesAndRoundTrips) {
  EXPECT_EQ(platform::ParseRenderQuality("low"), ERenderQuality::Low);
  EXPECT_EQ(platform::ParseRenderQuality("medium"), ERenderQuality::Medium);
  EXPECT_EQ(platform::ParseRenderQuality("high"), ERenderQuality::High);
  // Matching is exact: case, shortened words and a trailing space all make the parse fail.
  for (const char* bad : {"", "Low", "mid", "high "}) EXPECT_FALSE(platform::ParseRenderQuality(bad)) << bad;
  for (ERenderQuality q : {ERenderQuality::Low, ERenderQuality::Medium, ERenderQuality::High})
    EXPECT_EQ(platform::ParseRenderQuality(platform::ToString(q)), q);
}

TEST(RenderQualityTest, SoftwareRasterisersStartLow) {
  struct Case {
    const char* renderer;
    ERenderQuality expected;
  };
  const std::vector<Case> cases{
      {"llvmpipe (LLVM 15.0.6, 256 bits)", ERenderQuality::Low},
      {"softpipe", ERenderQuality::Low},
      {"Google SwiftShader", ERenderQuality::Low},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ERenderQuality::High},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", ERenderQuality::High},
      {"", ERenderQuality::High},
  };
  // Software renderers are recognised even when their name is only part of the text; an unknown or
  // empty name counts as High.
  for (const Case& c : cases) EXPECT_EQ(platform::GuessQuality(c.renderer), c.expected) << c.renderer;
}

// Each step up spends more: low draws the scene straight to the screen, medium smooths its edges in a
// pass after it, high multisamples.
TEST(RenderQualityTest, EachStepSpendsMoreThanTheOneBelow) {
  const auto low = platform::SettingsFor(ERenderQuality::Low), medium = platform::SettingsFor(ERenderQuality::Medium),
             high = platform::SettingsFor(ERenderQuality::High);
  EXPECT_EQ(low.samples, 0);
  EXPECT_FALSE(low.edgeSmoothing);
  EXPECT_GT(low.shadowInterval, 1);
  EXPECT_EQ(medium.samples, 0);
  EXPECT_TRUE(medium.edgeSmoothing);
  EXPECT_GT(high.samples, 0);
  // Only the two ends are compared, so medium may share its shadow map size with either of them.
  EXPECT_LT(low.shadowMapSize, high.shadowMapSize);
  EXPECT_TRUE(high.softShadows);
}

// Feeds the governor frames of a given time; returns the quality after each window of frames.
std::vector<ERenderQuality> Feed(QualityGovernor& g, const std::vector<double>& windowMs) {
  std::vector<ERenderQuality> after;
  for (double ms : windowMs) {
    // Exactly WINDOW frames per entry keep the entries in line with the governor's windows,
    // provided it starts with none recorded. The governor is passed by reference, so its step and
    // its count of changes carry over between entries.
    for (int f = 0; f < QualityGovernor::WINDOW; ++f) g.Record(ms);
    after.push_back(g.Quality());
  }
  return after;
}

TEST(RenderQualityTest, GovernorFollowsTheMedianFrameTimeAndSettles) {
  using Q = ERenderQuality;
  struct Case {
    const char* name;
    Q start;
    std::vector<double> windows;
    std::vector<Q> expected;
  };
  const std::vector<Case> cases{
      {"fast GPU stays high", Q::High, {5, 16, 16}, {Q::High, Q::High, Q::High}},
      {"slow frames step down one step at a time", Q::High, {40, 40, 40}, {Q::Medium, Q::Low, Q::Low}},
      {"light frames step up one step at a time", Q::Low, {4, 4, 4}, {Q::Medium, Q::High, Q::High}},
      {"middling frames keep the step", Q::Medium, {12, 12}, {Q::Medium, Q::Medium}},
      // Down, up, down, and then it stays where it is even though frames are slow again.
      {"stops changing after three changes",
       Q::High,
       {40, 4, 40, 40, 40},
       {Q::Medium, Q::High, Q::Medium, Q::Medium, Q::Medium}},
  };
  for (const Case& c : cases) {
    // A new governor for each case starts the count of changes at zero; otherwise earlier cases
    // would use up the three changes allowed.
    QualityGovernor g(c.start);
    EXPECT_EQ(Feed(g, c.windows), c.expected) << c.name;
  }
}

TEST(RenderQualityTest, OneSlowFrameInAWindowChangesNothing) {
  QualityGovernor g(ERenderQuality::High);
  bool changed = false;
  // Every tenth frame takes 200 ms and the rest 10 ms, so the mean is about 29 ms while the median
  // stays at 10 ms. The |= does not short-circuit, so every frame is recorded even after a change.
  for (int f = 0; f < QualityGovernor::WINDOW * 3; ++f) changed |= g.Record(f % 10 == 0 ? 200.0 : 10.0);
  EXPECT_FALSE(changed);
  EXPECT_EQ(g.Quality(), ERenderQuality::High);
}

}  // namespace

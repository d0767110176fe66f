/*
 * Checks that StartupTimings logs a line per mark when enabled and none when disabled, by reading
 * the lines that Log captured. Both classes keep static state, so the fixture starts the capture
 * before each test and its destructor restores the defaults these tests rely on.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StartupTimings.h"

namespace {

using engine::Log;
using engine::StartupTimings;

class StartupTimingsTest : public ::testing::Test {
 protected:
  StartupTimingsTest() {
    Log::SetEchoToStderr(false);
    Log::StartCapture();
  }
  ~StartupTimingsTest() override {
    StartupTimings::Enable(false);
    Log::StopCapture();
    Log::SetEchoToStderr(true);
  }
};

TEST_F(StartupTimingsTest, EachMarkLogsItsStepAndTheTotalOnlyWhenSwitchedOn) {
  StartupTimings::Begin();
  StartupTimings::Mark("switched off");
  EXPECT_TRUE(Log::Captured().empty());

  StartupTimings::Enable(true);
  StartupTimings::Begin();
  StartupTimings::Mark("hospital");
  StartupTimings::Mark("first frame");
  ASSERT_EQ(Log::Captured().size(), 2u);
  // The first figure is the step's own time and the one in brackets the total; the values vary, so
  // only their form is matched.
  const std::regex line(R"(Start-up: (hospital|first frame) [0-9]+\.[0-9] ms \([0-9]+\.[0-9] ms\))");
  for (const engine::LogLine& logged : Log::Captured()) EXPECT_TRUE(std::regex_match(logged.text, line)) << logged.text;
  EXPECT_NE(Log::Captured()[1].text.find("first frame"), std::string::npos);
}

}  // namespace

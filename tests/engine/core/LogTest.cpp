/*
 * Logs one debug and one warning line at each echo threshold, captures stderr, reads the log file
 * back and compares both with a table. The log's settings are static, so each pass sets them,
 * writes, then puts them back and closes the file before it checks anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::ELogLevel;
using engine::Log;

// What reaches stderr and the log file at each threshold: the file keeps every line.
TEST(LogTest, StderrShowsTheLinesAtOrAboveItsThresholdAndTheFileKeepsEveryLine) {
  struct Case {
    ELogLevel threshold;
    bool debugShown;
    bool warningShown;
  };
  // At the Warning threshold, for example, the debug line is missing from stderr and the warning
  // is there; at Error both are missing.
  const Case cases[] = {
      {ELogLevel::Debug, true, true}, {ELogLevel::Warning, false, true}, {ELogLevel::Error, false, false}};
  support::TempFolder folder("log");
  for (const Case& c : cases) {
    const std::string file = (folder / "game.log").string();
    Log::OpenFile(file);
    Log::SetEchoToStderr(true);
    Log::SetEchoThreshold(c.threshold);
    ::testing::internal::CaptureStderr();
    Log::Debug("Fruit: Tomato Started Operation: Slice");
    Log::Warning("Shave: no shaver for Tomato");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    Log::SetEchoThreshold(ELogLevel::Debug);
    Log::SetEchoToStderr(false);
    Log::CloseFile();
    std::ifstream in(file);
    std::stringstream kept;
    kept << in.rdbuf();
    std::filesystem::remove(file);
    SCOPED_TRACE(static_cast<int>(c.threshold));
    // Comparing with the flag tests both directions: a line that should be hidden fails the test
    // if it is shown.
    EXPECT_EQ(shown.find("Started Operation") != std::string::npos, c.debugShown) << shown;
    EXPECT_EQ(shown.find("[warning] Shave") != std::string::npos, c.warningShown) << shown;
    EXPECT_NE(kept.str().find("Started Operation"), std::string::npos);
    EXPECT_NE(kept.str().find("[warning] Shave"), std::string::npos);
  }
}

}  // namespace

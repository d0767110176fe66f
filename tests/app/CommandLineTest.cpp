/*
 * Checks the command line at two depths. The first tests call the parser in-process and look at
 * the fields it fills or the std::invalid_argument it throws. The later ones run the built
 * orchard-er through the shell and judge its exit code and what it prints, so they need the binary
 * to be present in ORCHARD_BINARY_DIR. Runs that get as far as writing data are pointed at a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/TempFolder.h"

namespace {

// Puts the program name in front, as a real argv has it, so the flags start at index 1. The vector
// holds only pointers; the string literals passed in outlive the call.
app::CommandLine Parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"orchard-er"};
  argv.insert(argv.end(), args.begin(), args.end());
  return app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, TheLogIsQuietOnStderrUnlessAskedForEveryLine) {
  EXPECT_FALSE(Parse({"--headless"}).verbose);
  EXPECT_TRUE(Parse({"--verbose"}).verbose);
}

TEST(CommandLineTest, TheDebugMenuIsOnlyForThoseWhoAskForIt) {
  EXPECT_FALSE(Parse({"--headless"}).debugMenu);
  EXPECT_TRUE(Parse({"--debug-menu"}).debugMenu);
  EXPECT_NE(std::string(app::CommandLine::HelpText()).find("--debug-menu"), std::string::npos);
}

TEST(CommandLineTest, ReadsEveryFlag) {
  const app::CommandLine c = Parse({"--headless",
                                    "--frames",
                                    "10",
                                    "--fixed-dt",
                                    "0.02",
                                    "--data-dir",
                                    "/tmp/x",
                                    "--seed",
                                    "7",
                                    "--ab",
                                    "level_ab_test=B",
                                    "--remote",
                                    "final_ad_test=1",
                                    "--window",
                                    "720x1280",
                                    "--autoplay",
                                    "rewarded",
                                    "--levels",
                                    "4",
                                    "--screenshot",
                                    "a.png",
                                    "--log",
                                    "l.txt",
                                    "--quality",
                                    "low"});
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.frames, 10);
  EXPECT_DOUBLE_EQ(*c.fixedDt, 0.02);
  EXPECT_EQ(c.dataDir, "/tmp/x");
  EXPECT_EQ(*c.seed, 7u);
  // Asserted rather than expected, because the next line indexes the first entry and must not run
  // on an empty list.
  ASSERT_EQ(c.abOverrides.size(), 1u);
  // The argument is split at the equals sign: level_ab_test=B gives the value B here, and
  // final_ad_test=1 gives the name final_ad_test below.
  EXPECT_EQ(c.abOverrides[0].second, "B");
  EXPECT_EQ(c.remoteOverrides[0].first, "final_ad_test");
  EXPECT_EQ(c.windowWidth, 720);
  EXPECT_EQ(c.windowHeight, 1280);
  EXPECT_TRUE(c.autoplay);
  EXPECT_EQ(c.autoplayMode, "rewarded");
  EXPECT_EQ(c.levels, 4);
  EXPECT_EQ(c.quality, platform::ERenderQuality::Low);
  EXPECT_FALSE(Parse({}).quality);  // chosen by the platform unless forced
}

// The word after --autoplay is optional, so the parser has to tell a mode from the next flag. An
// empty mode means none was named, and -1 levels means --levels was not given.
TEST(CommandLineTest, TheBotsModeIsTheWordAfterAutoplayWhenItNamesOne) {
  struct Case {
    std::vector<const char*> args;
    std::string mode;
    int levels;
  };
  // In the second row --levels follows --autoplay directly: it must not be swallowed as the mode,
  // so the mode stays empty and levels becomes 2.
  const Case cases[] = {
      {{"--autoplay"}, "", -1},
      {{"--autoplay", "--levels", "2"}, "", 2},
      {{"--autoplay", "rewarded"}, "rewarded", -1},
      {{"--autoplay", "monkey", "--levels", "3"}, "monkey", 3},
      {{"--autoplay", "touch"}, "touch", -1},
  };
  for (const Case& c : cases) {
    // Built by hand because the Parse helper takes an initializer_list, which cannot be made from
    // a vector.
    std::vector<const char*> argv{"orchard-er"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const app::CommandLine line = app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(line.autoplay) << c.mode;
    EXPECT_EQ(line.autoplayMode, c.mode);
    EXPECT_EQ(line.levels, c.levels) << c.mode;
  }
  // Any other word after it is read as a flag of its own, and refused.
  const std::vector<const char*> argv{"orchard-er", "--autoplay", "fast"};
  EXPECT_THROW(app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data()), std::invalid_argument);
}

TEST(CommandLineTest, BadFlagsNameTheFlag) {
  // The cases cover a missing value, text where a number belongs, numbers out of range such as 0,
  // a malformed size or pair, an unknown flag and an unknown quality name. The flag comes first in
  // each row, since args[0] is what the message is searched for.
  const std::vector<std::vector<const char*>> cases = {{"--frames"},        {"--frames", "ten"},   {"--fixed-dt", "0"},
                                                       {"--window", "big"}, {"--ab", "noequals"},  {"--nope"},
                                                       {"--levels", "0"},   {"--quality", "ultra"}};
  for (const auto& args : cases) {
    std::vector<const char*> argv{"orchard-er"};
    argv.insert(argv.end(), args.begin(), args.end());
    try {
      app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
      // Reached only when nothing was thrown. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << args[0] << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(args[0]), std::string::npos) << e.what();
    }
  }
}

// Gives back the program's exit code alone; both output streams are thrown away.
int RunProgram(const std::string& args) {
  const std::string cmd = std::string(ORCHARD_BINARY_DIR) + "/orchard-er " + args + " >/dev/null 2>&1";
  return WEXITSTATUS(std::system(cmd.c_str()));
}

TEST(ProgramTest, HeadlessRunExitsCleanlyAndBadFlagsFail) {
  const support::TempFolder dir("program");
  EXPECT_EQ(RunProgram("--headless --frames 10 --data-dir " + dir.String()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "orchard-er.log"));
  EXPECT_EQ(RunProgram("--help"), 0);
  // --frames without its value is a usage error, which exits with 2, while asking for help above
  // counts as success.
  EXPECT_EQ(RunProgram("--frames"), 2);
}

struct ProgramRun {
  int exitCode = -1;  // -1: killed by a signal
  std::string output;
};

// Stdout is redirected before stderr is joined to it, so both end up in the file; the other order
// would leave stderr on the test's own output. Each run truncates the file, so one path can serve
// several runs.
ProgramRun RunProgramCapturing(const std::string& args, const std::filesystem::path& outputFile) {
  const std::string cmd =
      std::string(ORCHARD_BINARY_DIR) + "/orchard-er " + args + " >" + outputFile.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::stringstream output;
  output << std::ifstream(outputFile).rdbuf();
  // The status from std::system packs the exit code with other bits, so it is unpacked only after
  // a normal exit.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.str()};
}

TEST(ProgramTest, BadInputGivesOneClearLineAndExitCodeTwo) {
  const support::TempFolder folder("program-bad-input");
  const std::filesystem::path& dir = folder.Path();
  const std::string missing = (dir / "no-such-folder").string();
  struct Case {
    std::string args;
    std::string firstLine;
    // True when the usage text is printed after the error line; false when that line must be the
    // whole output.
    bool usageFollows;
  };
  // 0x0 has the right form for a size and is refused for its range. The screenshot row is a
  // well-formed command line whose folder is missing, so it expects no usage text.
  const std::vector<Case> cases = {
      {"--bogus", "orchard-er: unknown flag: --bogus", true},
      {"--window 0x0", "orchard-er: --window size out of range: 0x0", true},
      {"--headless --frames 1 --data-dir " + (dir / "data").string() + " --screenshot " + missing + "/shot.png",
       "orchard-er: --screenshot: folder does not exist: " + missing, false},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgramCapturing(c.args, dir / "output.txt");
    EXPECT_EQ(run.exitCode, 2) << c.args;
    // With no newline in the output, find gives npos and substr keeps the whole text, so the
    // comparison still works.
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.firstLine) << c.args;
    if (c.usageFollows) EXPECT_NE(run.output.find("Usage: orchard-er"), std::string::npos) << c.args;
    else EXPECT_EQ(run.output, c.firstLine + "\n") << c.args;
  }
  // The folder is checked at start-up: nothing of the game was set up.
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

}  // namespace

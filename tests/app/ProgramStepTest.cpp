#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "tests/support/TempFolder.h"

namespace {

using support::TempFolder;

// A host that owns the frame loop (the browser) starts the program, steps it and finishes it; it
// gets exactly the frames a run of the same flags would, and the same exit code.
TEST(ProgramStepTest, AHostDrivenRunStepsExactlyTheFramesAsked) {
  struct Case {
    int frames;
    int stepsMore;  // steps that return true before the one that ends the run
  };
  for (const Case c : {Case{1, 0}, Case{3, 2}}) {
    SCOPED_TRACE("frames " + std::to_string(c.frames));
    const TempFolder data("program-step");
    app::CommandLine options;
    options.headless = true;
    options.frames = c.frames;
    options.seed = 1;
    options.dataDir = data.Path().string();
    app::Program program(options);
    ASSERT_TRUE(program.Start());
    for (int i = 0; i < c.stepsMore; ++i) EXPECT_TRUE(program.Step()) << "step " << i + 1;
    EXPECT_FALSE(program.Step());
    EXPECT_EQ(program.Finish(), 0);
  }
}

TEST(ProgramStepTest, NoFramesAskedStartsNothingToStep) {
  const TempFolder data("program-step");
  app::CommandLine options;
  options.headless = true;
  options.frames = 0;
  options.dataDir = data.Path().string();
  app::Program program(options);
  EXPECT_FALSE(program.Start());
  EXPECT_EQ(program.Finish(), 0);
}

}  // namespace

#pragma once
#include "app/CommandLine.h"

namespace app {

// Sets up the process (data folder, log, seed, assets), builds the world and runs the frame loop.
class Program {
 public:
  explicit Program(const CommandLine& options) : options_(options) {}
  int Run();

 private:
  const CommandLine& options_;
};

}  // namespace app

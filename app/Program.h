#pragma once
#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "platform/Platform.h"

namespace app {

// Sets up the process (data folder, log, seed, assets), builds the world and runs the frame loop.
// Run() owns the loop; a host that owns it instead (the browser, one call per animation frame)
// calls Start(), then Step() until it returns false, then Finish().
class Program {
 public:
  explicit Program(const CommandLine& options);
  ~Program();

  int Run();

  bool Start();  // false: nothing to run, Finish() gives the exit code
  bool Step();   // one frame; false once the run is over
  int Finish();  // ends the run and returns the exit code

  // The host waits for the display between steps (the browser's animation frames): no sleeping here.
  bool pacedByHost = false;
  // Makes the device instead of the window or the headless backend (tests).
  std::function<std::unique_ptr<platform::Platform>(const platform::PlatformOptions&)> makeDevice;

 private:
  struct Session;

  const CommandLine& options_;
  std::unique_ptr<Session> session_;
  int exitCode_ = 0;
};

}  // namespace app

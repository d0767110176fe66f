/*
 * Hands the frame loop to the page: one heap-held run carries the options, the program and the
 * saved folder from one animation frame to the next. Frames do nothing until the folder has
 * loaded; one then starts the program, and later ones step it and save what changed. A last step
 * or an exception cancels the loop and gives the page an exit code.
 */
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>

#include "app/Program.h"
#include "engine/storage/SettingsStore.h"
#include "platform/web/BrowserPage.h"

namespace app {

namespace {
constexpr int FAILED = 1;

struct BrowserRun {
  explicit BrowserRun(const CommandLine& commandLine) : options(commandLine), program(options) {
    program.pacedByHost = true;
  }
  // Declared before the program, which is built from this copy and keeps a reference to it.
  CommandLine options;
  Program program;
  platform::web::PersistentFolder saved;
  bool started = false;
  bool firstFrameShown = false;
};

void End(BrowserRun& run, int exitCode) {
  emscripten_cancel_main_loop();
  run.saved.SaveIfChanged();
  std::fflush(stdout);
  std::fflush(stderr);
  platform::web::TellPage("exit", exitCode);
}

// One animation frame: wait for the saved progress, then start, then one program step.
void Frame(void* user) {
  BrowserRun& run = *static_cast<BrowserRun*>(user);
  try {
    if (!run.started) {
      if (!run.saved.Loaded()) return;
      run.started = true;
      // Finish() is evaluated before End() is entered, so the save in End() comes after it.
      if (!run.program.Start()) return End(run, run.program.Finish());
      platform::web::TellPage("started");
      return;
    }
    const bool more = run.program.Step();
    run.saved.SaveIfChanged();
    if (!run.firstFrameShown) {
      run.firstFrameShown = true;
      platform::web::TellPage("first-frame");
    }
    if (!more) End(run, run.program.Finish());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orchard-er: %s\n", e.what());
    End(run, FAILED);
  }
}
}  // namespace

int RunInBrowser(const CommandLine& options) {
  // Lives as long as the page: the loop outlives this call.
  auto* run = new BrowserRun(options);
  run->saved.Mount(options.dataDir.empty() ? engine::SettingsStore::DefaultDataDir() : options.dataDir);
  // Zero leaves the pace to the browser's animation frames; false lets this call return.
  emscripten_set_main_loop_arg(Frame, run, 0, false);
  return 0;
}

}  // namespace app
#endif

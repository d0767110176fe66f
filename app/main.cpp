#include <cstdio>
#include <exception>

#include "app/BrowserLoop.h"
#include "app/CommandLine.h"
#include "app/Program.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserPage.h"
#endif

namespace {

// A run that stops before its first frame; in the browser the page shows it instead of waiting.
int Stopped(int code) {
#ifdef __EMSCRIPTEN__
  platform::web::TellPage("exit", code);
#endif
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine options;
  try {
    options = app::CommandLine::Parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orchard-er: %s\n%s", e.what(), app::CommandLine::HelpText());
    return Stopped(2);
  }
  if (options.help) {
    std::fputs(app::CommandLine::HelpText(), stdout);
    return 0;
  }
  try {
#ifdef __EMSCRIPTEN__
    return app::RunInBrowser(options);
#else
    return app::Program(options).Run();
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orchard-er: %s\n", e.what());
    return Stopped(1);
  }
}

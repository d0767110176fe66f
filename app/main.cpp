#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
  app::CommandLine options;
  try {
    options = app::CommandLine::Parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orchard-er: %s\n%s", e.what(), app::CommandLine::HelpText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::CommandLine::HelpText(), stdout);
    return 0;
  }
  try {
    return app::Program(options).Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orchard-er: %s\n", e.what());
    return 1;
  }
}

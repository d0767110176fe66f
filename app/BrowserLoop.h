#pragma once
#include "app/CommandLine.h"

namespace app {

// Runs the program in the browser: the saved progress is loaded first, then the page's animation
// frames call one program step each. Returns at once; the page keeps the run going.
int RunInBrowser(const CommandLine& options);

}  // namespace app

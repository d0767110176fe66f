#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/RenderQuality.h"

namespace app {

// The program's flags, parsed once at start-up.
struct CommandLine {
  bool help = false;
  bool headless = false;
  bool offscreen = false;
  bool fullscreen = false;
  // Logs how long each start-up step took.
  bool timings = false;
  bool verbose = false;  // every log line on stderr, not only warnings and errors
  int frames = -1;  // < 0: run until quit
  std::optional<double> fixedDt;
  std::string screenshot;
  std::string dataDir;
  std::string assetsDir;
  std::string logFile;
  std::optional<unsigned long long> seed;
  int windowWidth = 540;
  int windowHeight = 960;
  std::optional<platform::ERenderQuality> quality;  // forced render quality
  bool debugMenu = false;                           // the testers' panel in a release build
  bool autoplay = false;
  std::string autoplayMode;  // "" or a mode of ParseAutoplayMode: "rewarded", "monkey", "touch"
  int levels = -1;
  std::vector<std::pair<std::string, std::string>> abOverrides;
  std::vector<std::pair<std::string, std::string>> remoteOverrides;

  // Throws std::invalid_argument with a message naming the flag.
  static CommandLine Parse(int argc, const char* const* argv);
  static const char* HelpText();
};

}  // namespace app

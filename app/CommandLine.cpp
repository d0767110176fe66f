/*
 * Turns the argument list into a CommandLine in one pass from left to right. Small helpers fetch a
 * flag's value, convert it and split pairs; the loop checks ranges and stores the result. Bad
 * input leaves as std::invalid_argument, so a caller gets either a complete set of options or
 * none. A repeated flag overwrites its earlier value, except --ab and --remote, which collect
 * their pairs in order.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "app/autoplay/EAutoplayMode.h"

namespace app {

namespace {

// Moves the caller's index onto the value, so the loop in Parse does not read it again as a flag.
// The view points into argv; nothing is copied here.
std::string_view Value(int& i, int argc, const char* const* argv, std::string_view flag) {
  if (i + 1 >= argc) throw std::invalid_argument(std::string(flag) + " needs a value");
  return argv[++i];
}

// The whole text has to be the number: "12px" stops at the p, short of the end, and throws. Empty
// text and values too large for T come back as an error code and throw too.
template <class T>
T Number(std::string_view text, std::string_view flag) {
  T v{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end)
    throw std::invalid_argument(std::string(flag) + ": not a number: " + std::string(text));
  return v;
}

std::pair<std::string, std::string> KeyValue(std::string_view text, std::string_view flag) {
  // Splits at the first equals sign, so a=b=c gives the name a and the value b=c. An empty value
  // is accepted, an empty name is not.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0)
    throw std::invalid_argument(std::string(flag) + " expects name=value, got: " + std::string(text));
  return {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
  CommandLine c;
  // Index 0 is the program's own name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") c.help = true;
    else if (a == "--headless") c.headless = true;
    else if (a == "--offscreen") c.offscreen = true;
    else if (a == "--fullscreen") c.fullscreen = true;
    else if (a == "--timings") c.timings = true;
    else if (a == "--verbose") c.verbose = true;
    else if (a == "--debug-menu") c.debugMenu = true;
    else if (a == "--frames") {
      c.frames = Number<int>(Value(i, argc, argv, a), a);
      // A negative count is kept for "no limit", the field's default, so it cannot be asked for
      // here. Zero is allowed and makes Program::Start() return false.
      if (c.frames < 0) throw std::invalid_argument("--frames must be 0 or more");
    } else if (a == "--fixed-dt") {
      c.fixedDt = Number<double>(Value(i, argc, argv, a), a);
      if (*c.fixedDt <= 0.0 || *c.fixedDt > 1.0) throw std::invalid_argument("--fixed-dt must be in (0, 1] seconds");
    } else if (a == "--screenshot") c.screenshot = Value(i, argc, argv, a);
    else if (a == "--data-dir") c.dataDir = Value(i, argc, argv, a);
    else if (a == "--assets") c.assetsDir = Value(i, argc, argv, a);
    else if (a == "--log") c.logFile = Value(i, argc, argv, a);
    else if (a == "--seed") c.seed = Number<unsigned long long>(Value(i, argc, argv, a), a);
    else if (a == "--window") {
      const std::string_view v = Value(i, argc, argv, a);
      // 1280x720 splits at index 4 into 1280 and 720. With 640x the height is empty and Number
      // throws.
      const size_t x = v.find('x');
      if (x == std::string_view::npos) throw std::invalid_argument("--window expects WxH, got: " + std::string(v));
      c.windowWidth = Number<int>(v.substr(0, x), a);
      c.windowHeight = Number<int>(v.substr(x + 1), a);
      // Both ends are allowed: 64 and 8192 pass, 63 and 8193 throw.
      if (c.windowWidth < 64 || c.windowHeight < 64 || c.windowWidth > 8192 || c.windowHeight > 8192)
        throw std::invalid_argument("--window size out of range: " + std::string(v));
    } else if (a == "--autoplay") {
      c.autoplay = true;
      // The mode is optional, so the next argument is taken only when it names one. In "--autoplay
      // --levels 3" the index stays put and --levels is read as a flag on the next turn.
      if (i + 1 < argc && *argv[i + 1] != '\0' && ParseAutoplayMode(argv[i + 1])) c.autoplayMode = argv[++i];
    } else if (a == "--levels") {
      c.levels = Number<int>(Value(i, argc, argv, a), a);
      if (c.levels < 1) throw std::invalid_argument("--levels must be 1 or more");
    } else if (a == "--ab") c.abOverrides.push_back(KeyValue(Value(i, argc, argv, a), a));
    else if (a == "--remote") c.remoteOverrides.push_back(KeyValue(Value(i, argc, argv, a), a));
    else if (a == "--quality") {
      const std::string_view v = Value(i, argc, argv, a);
      c.quality = platform::ParseRenderQuality(v);
      if (!c.quality) throw std::invalid_argument("--quality expects low, medium or high, got: " + std::string(v));
    } else throw std::invalid_argument("unknown flag: " + std::string(a));
  }
  return c;
}

// The adjacent literals join into one constant string, which the caller must not free. The flags
// and defaults are written out by hand, so a change in Parse or in the fields needs the same
// change here.
const char* CommandLine::HelpText() {
  return "Usage: orchard-er [flags]\n"
         "Orchard ER: fruit and vegetable patients on the operating table.\n\n"
         "  --headless            no window, no renderer, no sound device; the game still runs\n"
         "  --offscreen           render without a display (SDL offscreen driver on Mesa)\n"
         "  --frames N            run N frames, then quit\n"
         "  --fixed-dt S          every frame advances S seconds (deterministic runs)\n"
         "  --screenshot FILE     write the last rendered frame as PNG\n"
         "  --autoplay [MODE]     the bot plays through pointer input; MODE: rewarded | monkey | touch | hospital\n"
         "  --levels N            quit after N completed levels\n"
         "  --data-dir DIR        where saved progress, the log and analytics live\n"
         "  --assets DIR          the asset folder (default: assets beside the program)\n"
         "  --seed N              seed of the random generator\n"
         "  --ab test=group       force an A/B test group\n"
         "  --remote name=value   override a remote variable\n"
         "  --log FILE            also write the log to FILE\n"
         "  --verbose             every log line on stderr (default: warnings and errors; the log file has all)\n"
         "  --window WxH          window size in pixels (default 540x960)\n"
         "  --fullscreen          start full screen\n"
         "  --quality Q           force the render quality: low, medium or high (default: from the GPU and frame "
         "times)\n"
         "  --debug-menu          the testers' panel: jump to a level, A/B tests\n"
         "  --timings             log how long each start-up step took (also ORCHARD_TIMINGS=1)\n"
         "  --help                this text\n";
}

}  // namespace app

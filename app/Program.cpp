#include "app/Program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace app {

namespace {
std::string DataDir(const CommandLine& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/orchard-er";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/orchard-er";
}
}  // namespace

int Program::Run() {
  const std::string dataDir = DataDir(options_);
  std::filesystem::create_directories(dataDir);
  engine::Log::OpenFile(dataDir + "/orchard-er.log");
  if (!options_.logFile.empty()) engine::Log::OpenFile(options_.logFile);
  engine::Random::Seed(options_.seed.value_or(static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count())));

  engine::World world;
  world.useFixedDelta = options_.fixedDt.has_value() || options_.headless;
  world.fixedDelta = static_cast<float>(options_.fixedDt.value_or(1.0 / 60.0));

  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
    const auto now = std::chrono::steady_clock::now();
    world.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    if (options_.frames < 0 && options_.headless) break;  // nothing to play yet without a window
  }
  engine::Log::CloseFile();
  return 0;
}

}  // namespace app

#include "app/Program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/autoplay/Autoplay.h"
#include "content/game/GameScene.h"
#include "content/game/PatientFactory.h"
#include "content/operations/OperationBinders.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StartupTimings.h"
#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/OfflineAdsSettings.h"
#include "engine/publisher/OfflineAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace app {

namespace {
constexpr int AUTOPLAY_FAILED = 3;
constexpr int BAD_OPTIONS = 2;

// The screenshot is written after the last frame: a missing folder is caught before the long run.
bool ScreenshotFolderExists(const std::string& screenshot) {
  const std::filesystem::path folder = std::filesystem::path(screenshot).parent_path();
  if (folder.empty() || std::filesystem::is_directory(folder)) return true;
  std::cerr << "orchard-er: --screenshot: folder does not exist: " << folder.string() << "\n";
  return false;
}

// Sleeps off what is left of the frame when the game asks for a frame rate below the display's.
void CapFrameRate(const engine::World& world, std::chrono::steady_clock::time_point frameStart) {
  const int fps =
      world.FindService<engine::Application>() ? world.FindService<engine::Application>()->TargetFrameRate() : 0;
  if (fps <= 0 || world.useFixedDelta) return;
  const auto budget = std::chrono::duration<double>(1.0 / fps);
  const auto spent = std::chrono::steady_clock::now() - frameStart;
  if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

// What start-up built and let go of (the checks' skins, the first upload's copies) is spread over
// the allocator's per-thread pools; hand it back to the system instead of keeping it for later.
void ReturnStartupScratch() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

std::unique_ptr<platform::Platform> CreatePlatform(const platform::PlatformOptions& options) {
  if (options.headless) return std::make_unique<platform::HeadlessPlatform>(options);
  return std::make_unique<platform::SdlPlatform>(options);
}
}  // namespace

int Program::Run() {
  const bool timings = options_.timings || std::getenv("ORCHARD_TIMINGS");
  engine::StartupTimings::Enable(timings);
  engine::StartupTimings::Begin();
  if (!options_.screenshot.empty() && !ScreenshotFolderExists(options_.screenshot)) return BAD_OPTIONS;
  const std::string dataDir = options_.dataDir.empty() ? engine::SettingsStore::DefaultDataDir() : options_.dataDir;
  // A folder that cannot be made or written still lets the game play; the store says what it cannot save.
  std::error_code folderError;
  std::filesystem::create_directories(dataDir, folderError);
  engine::Log::SetEchoThreshold(options_.verbose || timings ? engine::ELogLevel::Debug : engine::ELogLevel::Warning);
  engine::Log::OpenFile(dataDir + "/orchard-er.log");
  if (!options_.logFile.empty()) engine::Log::OpenFile(options_.logFile);
  engine::SettingsStore::OpenOrKeepInMemory(dataDir);
  if (!options_.assetsDir.empty()) engine::Resources::SetRoot(options_.assetsDir);
  const unsigned long long seed = options_.seed.value_or(
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::Seed(seed);

  platform::PlatformOptions po;
  po.headless = options_.headless;
  po.offscreen = options_.offscreen;
  po.fullscreen = options_.fullscreen;
  po.windowWidth = options_.windowWidth;
  po.windowHeight = options_.windowHeight;
  po.quality = options_.quality;
  // The patients' checks, the dearest part of building the scene, run while the device starts.
  content::OperationBinders::RegisterAll();
  engine::Resources::Root();  // settled before two threads read it
  const std::shared_future<content::PatientFactory::PatientTemplates> patients =
      std::async(std::launch::async, &content::PatientFactory::ReadPatients).share();
  std::unique_ptr<platform::Platform> device = CreatePlatform(po);
  engine::StartupTimings::Mark("data folder, settings and device");

  int exitCode = 0;
  {
    engine::World world;
    world.useFixedDelta = options_.fixedDt.has_value() || options_.headless;
    world.fixedDelta = static_cast<float>(options_.fixedDt.value_or(1.0 / 60.0));
    device->Attach(world);

    // The offline publisher kit: analytics with A/B groups and remote variables, and in-game ads.
    engine::OfflineAnalytics analytics(dataDir, engine::SettingsStore::Instance());
    analytics.LoadConfiguration();
    for (const auto& [test, group] : options_.abOverrides) analytics.OverrideAbGroup(test, group);
    for (const auto& [name, value] : options_.remoteOverrides) analytics.OverrideRemoteVariable(name, value);
    engine::Publisher::SetAnalytics(&analytics);
    engine::OfflineAds& ads = world.Service<engine::OfflineAds>();
    const engine::JsonReader config = engine::Resources::Read("Config/game");
    if (config.Has("offlineAds")) ads.settings = engine::OfflineAdsSettings::FromJson(config.Object("offlineAds"));
    engine::Publisher::SetAds(&ads);
    content::GameScene::Options scene;
    scene.patients = patients;
    scene.debugMenu = scene.debugMenu || options_.debugMenu;
    world.sceneBuilder = [scene](engine::World& w) { content::GameScene::Build(w, scene); };
    engine::StartupTimings::Mark("publisher kit");
    world.ReloadScene();
    ReturnStartupScratch();

    std::unique_ptr<Autoplay> bot;
    if (options_.autoplay) {
      AutoplaySettings settings;
      settings.mode = ParseAutoplayMode(options_.autoplayMode).value_or(EAutoplayMode::Plain);
      settings.levels = options_.levels;
      settings.seed = seed;
      bot = std::make_unique<Autoplay>(world, settings, std::cout, std::cerr);
    }

    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
      if (!device->PumpEvents(world)) break;
      if (bot) bot->BeforeFrame();
      if (!options_.screenshot.empty() && frame == options_.frames - 1) device->CaptureNextFrame(options_.screenshot);
      const auto now = std::chrono::steady_clock::now();
      world.Step(std::chrono::duration<double>(now - last).count());
      last = now;
      if (frame == 0) {
        engine::StartupTimings::Mark("first frame");
        ReturnStartupScratch();
      }
      if (bot && bot->IsFinished()) break;
      // Headless with no frame limit and no bot: nothing to wait for.
      if (options_.frames < 0 && !device->HasRenderer() && !bot) break;
      if (world.FindService<engine::Application>() && world.FindService<engine::Application>()->QuitRequested()) break;
      CapFrameRate(world, now);
    }
    if (bot) {
      bot->PrintSummary();
      if (bot->HasFailed()) exitCode = AUTOPLAY_FAILED;
    }
    device->Detach();
    engine::Publisher::SetAds(nullptr);
    engine::Publisher::SetAnalytics(nullptr);
  }
  engine::Log::CloseFile();
  return exitCode;
}

}  // namespace app

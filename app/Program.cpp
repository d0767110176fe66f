#include "app/Program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/autoplay/Autoplay.h"
#include "content/game/GameScene.h"
#include "content/game/PatientFactory.h"
#include "content/operations/OperationBinders.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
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

// What one run holds, in the order it is made; it goes in the reverse order.
struct Program::Session {
  std::string dataDir;
  unsigned long long seed = 0;
  std::shared_future<content::PatientFactory::PatientTemplates> patients;
  std::unique_ptr<platform::Platform> device;
  std::optional<engine::World> world;
  std::optional<engine::OfflineAnalytics> analytics;
  std::unique_ptr<Autoplay> bot;
  std::chrono::steady_clock::time_point last;
  int frame = 0;
};

Program::Program(const CommandLine& options) : options_(options) {}

Program::~Program() = default;

int Program::Run() {
  if (Start())
    while (Step()) {
    }
  return Finish();
}

bool Program::Start() {
  const bool timings = options_.timings || std::getenv("ORCHARD_TIMINGS");
  engine::StartupTimings::Enable(timings);
  engine::StartupTimings::Begin();
  if (!options_.screenshot.empty() && !ScreenshotFolderExists(options_.screenshot)) {
    exitCode_ = BAD_OPTIONS;
    return false;
  }
  session_ = std::make_unique<Session>();
  Session& s = *session_;
  s.dataDir = options_.dataDir.empty() ? engine::SettingsStore::DefaultDataDir() : options_.dataDir;
  const std::string& dataDir = s.dataDir;
  // A folder that cannot be made or written still lets the game play; the store says what it cannot save.
  std::error_code folderError;
  std::filesystem::create_directories(dataDir, folderError);
  engine::Log::SetEchoThreshold(options_.verbose || timings ? engine::ELogLevel::Debug : engine::ELogLevel::Warning);
  engine::Log::OpenFile(dataDir + "/orchard-er.log");
  if (!options_.logFile.empty()) engine::Log::OpenFile(options_.logFile);
  engine::SettingsStore::OpenOrKeepInMemory(dataDir);
  if (!options_.assetsDir.empty()) engine::Resources::SetRoot(options_.assetsDir);
  s.seed = options_.seed.value_or(
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::Seed(s.seed);

  platform::PlatformOptions po;
  po.headless = options_.headless;
  po.offscreen = options_.offscreen;
  po.fullscreen = options_.fullscreen;
  po.windowWidth = options_.windowWidth;
  po.windowHeight = options_.windowHeight;
  po.quality = options_.quality;
  // The patients' checks, the dearest part of building the scene, run while the device starts
  content::OperationBinders::RegisterAll();
  engine::Resources::Root();  // settled before two threads read it
  s.patients = std::async(std::launch::async, &content::PatientFactory::ReadPatients).share();
  s.device = makeDevice ? makeDevice(po) : CreatePlatform(po);
  engine::StartupTimings::Mark("data folder, settings and device");

  engine::World& world = s.world.emplace();
  world.useFixedDelta = options_.fixedDt.has_value() || options_.headless;
  world.fixedDelta = static_cast<float>(options_.fixedDt.value_or(1.0 / 60.0));
  s.device->Attach(world);

  // The offline publisher kit: analytics with A/B groups and remote variables, and in-game ads.
  engine::OfflineAnalytics& analytics = s.analytics.emplace(dataDir, engine::SettingsStore::Instance());
  analytics.LoadConfiguration();
  for (const auto& [test, group] : options_.abOverrides) analytics.OverrideAbGroup(test, group);
  for (const auto& [name, value] : options_.remoteOverrides) analytics.OverrideRemoteVariable(name, value);
  engine::Publisher::SetAnalytics(&analytics);
  engine::OfflineAds& ads = world.Service<engine::OfflineAds>();
  const engine::JsonReader config = engine::Resources::Read("Config/game");
  if (config.Has("offlineAds")) ads.settings = engine::OfflineAdsSettings::FromJson(config.Object("offlineAds"));
  engine::Publisher::SetAds(&ads);
  content::GameScene::Options scene;
  scene.patients = s.patients;
  scene.debugMenu = scene.debugMenu || options_.debugMenu;
  world.sceneBuilder = [scene](engine::World& w) { content::GameScene::Build(w, scene); };
  engine::StartupTimings::Mark("publisher kit");
  world.ReloadScene();
  ReturnStartupScratch();

  if (options_.autoplay) {
    AutoplaySettings settings;
    settings.mode = ParseAutoplayMode(options_.autoplayMode).value_or(EAutoplayMode::Plain);
    settings.levels = options_.levels;
    settings.seed = s.seed;
    s.bot = std::make_unique<Autoplay>(world, settings, std::cout, std::cerr);
  }
  s.last = std::chrono::steady_clock::now();
  return options_.frames != 0;
}

bool Program::Step() {
  Session& s = *session_;
  engine::World& world = *s.world;
  if (!s.device->PumpEvents(world)) return false;
  // Out of sight nothing is stepped or drawn: the loop sleeps until the device has news.
  if (const engine::Application* app = world.FindService<engine::Application>(); app && app->InBackground()) {
    if (!pacedByHost) s.device->WaitForEvents();
    s.last = std::chrono::steady_clock::now();  // the time away is no frame's time
    return true;
  }
  const int frame = s.frame++;
  if (s.bot) s.bot->BeforeFrame();
  if (!options_.screenshot.empty() && frame == options_.frames - 1) s.device->CaptureNextFrame(options_.screenshot);
  const auto now = std::chrono::steady_clock::now();
  world.Step(std::chrono::duration<double>(now - s.last).count());
  s.last = now;
  if (frame == 0) {
    engine::StartupTimings::Mark("first frame");
    ReturnStartupScratch();
  }
  if (s.bot && s.bot->IsFinished()) return false;
  // Headless with no frame limit and no bot: nothing to wait for.
  if (options_.frames < 0 && !s.device->HasRenderer() && !s.bot) return false;
  if (world.FindService<engine::Application>() && world.FindService<engine::Application>()->QuitRequested())
    return false;
  if (!pacedByHost) CapFrameRate(world, now);
  return options_.frames < 0 || s.frame < options_.frames;
}

int Program::Finish() {
  if (!session_) return exitCode_;
  Session& s = *session_;
  if (s.bot) {
    s.bot->PrintSummary();
    if (s.bot->HasFailed()) exitCode_ = AUTOPLAY_FAILED;
  }
  if (s.world) engine::Log::Debug(s.world->Service<engine::AudioSystem>().mixer.PlaySummary());
  s.device->Detach();
  engine::Publisher::SetAds(nullptr);
  engine::Publisher::SetAnalytics(nullptr);
  s.bot.reset();
  s.analytics.reset();
  s.world.reset();
  engine::Log::CloseFile();
  session_.reset();
  return exitCode_;
}

}  // namespace app

// Frame cost of every screen and stage kind of the real game. The bot plays a level from each of a
// list of start levels offscreen; every frame is labelled with what shows (the hospital, the stage
// kind in play, or "between" for menus and transitions) and timed. Per label and window size it
// prints fps, median and 99th-percentile frame time, draw calls and triangles, then the same
// frames' cost without a renderer (headless), and the reference program's 20,000-triangle frame
// measured in the same run, so that figures taken on a busy machine read as ratios.
//
//   bench_screens [--frames N] [--levels 1,2,...] [--sizes 540x960,1080x1920] [--quality low|medium|high]
//                 [--shots FOLDER] [--list 1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "content/game/GameScene.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/OfflineAdsSettings.h"
#include "engine/publisher/OfflineAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "engine/render/Renderer.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/Operation.h"
#include "game/vocabulary/EOperationType.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using Orvanta::LevelManager;

// Found through /proc, so on Linux only. Both the assets and the reference program are looked up
// in this folder.
std::string BinaryDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

struct Options {
  int frames = 60;  // measured frames per label
  int warmUp = 10;  // frames of a label skipped before measuring (uploads, first layouts)
  // Ends a session whose bot does not get through its level: 9000 frames of 0.016 s are 144 s of
  // game time. The limit holds per start level, not for the whole run.
  int maxFrames = 9000;
  bool listMeshes = false;
  std::string shots;  // folder for a picture of each label's first measured frame  // the heaviest meshes of each
                      // label's first measured frame
  std::vector<int> levels{1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14};  // between them every stage kind
  std::vector<std::pair<int, int>> sizes{{540, 960}, {1080, 1920}};
  // Stays empty unless the flag is given, and is passed on to the platform as it is.
  std::optional<platform::ERenderQuality> quality;
};

// One measured step. Without an SDL device only the time is filled in and the counts stay zero.
struct Frame {
  double ms = 0.0;
  int drawCalls = 0;
  long triangles = 0;
  long shadowTriangles = 0;
  int shadowPasses = 0;
  int uploads = 0;
};

using Frames = std::map<std::string, std::vector<Frame>>;

// Names what shows at the moment of the call. A running level counts as a stage only once its
// current operation is initialised; before that, at the level's end and without a manager it is
// "between". Any state other than Start and End falls through to "hospital".
std::string Label() {
  const LevelManager* manager = LevelManager::instance.Get();
  if (!manager) return "between";
  if (manager->GetLevelState() == LevelManager::EState::Start) {
    const Orvanta::Fruit* fruit = manager->GetCurrentFruit();
    const Orvanta::Operation* op = fruit ? fruit->GetCurrentOperation() : nullptr;
    if (op && op->IsInitialized()) return Orvanta::ToString(op->GetOperationType());
    return "between";
  }
  return manager->GetLevelState() == LevelManager::EState::End ? "between" : "hospital";
}

// One run of the game from a start level: the bot plays one level, then the hospital shows.
class Session {
 public:
  Session(int startLevel, std::unique_ptr<platform::Platform> device) : device_(std::move(device)) {
    // The process id keeps two benchmarks running at once out of each other's saves. Sessions of
    // one process reuse the name, so the folder is emptied first.
    folder_ = std::filesystem::temp_directory_path() / ("orchard-bench-screens-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::SettingsStore::Open(folder_.string());
    // The store holds the last level played, one below the wanted start: to begin at level 7 it is
    // set to 6.
    engine::SettingsStore::Instance().SetInt("LastPlayedLevel", startLevel - 1);
    // Seeded before the scene is built, so random choices made while building repeat as well.
    engine::Random::Seed(1);
    world_.useFixedDelta = true;
    world_.fixedDelta = 0.016f;
    device_->Attach(world_);
    analytics_ = std::make_unique<engine::OfflineAnalytics>(folder_.string(), engine::SettingsStore::Instance());
    analytics_->LoadConfiguration();
    // Pins the test group, so that it cannot differ from one session to the next.
    analytics_->OverrideAbGroup("level_ab_test", "0");
    engine::Publisher::SetAnalytics(analytics_.get());
    engine::OfflineAds& ads = world_.Service<engine::OfflineAds>();
    const engine::JsonReader config = engine::Resources::Read("Config/game");
    if (config.Has("offlineAds")) ads.settings = engine::OfflineAdsSettings::FromJson(config.Object("offlineAds"));
    engine::Publisher::SetAds(&ads);
    world_.sceneBuilder = [](engine::World& w) { content::GameScene::Build(w); };
    // Comes after the settings, analytics, ads and builder are in place, so scene code already
    // finds them when it is built.
    world_.ReloadScene();
    app::AutoplaySettings settings;
    settings.levels = 1;
    bot_ = std::make_unique<app::Autoplay>(world_, settings, quiet_, quiet_);
  }
  ~Session() {
    // The stream quiet_ is declared after the bot and would be destroyed before it. Resetting here
    // ends the bot while its stream and its world still exist.
    bot_.reset();
    device_->Detach();
    // The publisher is reached through static calls and outlives this session, so its pointers are
    // cleared before the world and the analytics they refer to are gone.
    engine::Publisher::SetAds(nullptr);
    engine::Publisher::SetAnalytics(nullptr);
    std::filesystem::remove_all(folder_);
  }

  void ListMeshes(const std::string& label) {
    std::vector<std::pair<size_t, std::string>> meshes;
    for (engine::Renderer* r : world_.FindObjectsOfType<engine::Renderer>())
      if (r->IsActiveAndEnabled() && r->DrawnMesh())
        meshes.emplace_back(r->DrawnMesh()->indices.size() / 3, r->gameObject.name);
    // Sorting through reverse iterators puts the largest triangle count first; equal counts fall
    // back to the name, also in reverse.
    std::sort(meshes.rbegin(), meshes.rend());
    std::printf("%s: %zu meshes\n", label.c_str(), meshes.size());
    for (size_t i = 0; i < std::min<size_t>(meshes.size(), 30); ++i)
      std::printf("  %7zu %s\n", meshes[i].first, meshes[i].second.c_str());
  }

  // Steps until every label seen has `wanted` frames after its warm-up, the hospital included.
  void Run(const Options& o, Frames& out, platform::SdlPlatform* sdl) {
    std::map<std::string, int> seen;
    for (int f = 0; f < o.maxFrames; ++f) {
      if (!device_->PumpEvents(world_)) break;
      // The bot acts before the label is taken, so its input already counts for this frame's
      // label.
      if (!bot_->IsFinished()) bot_->BeforeFrame();
      // Taken before the step: a frame that changes the screen is charged to the one it started
      // on.
      const std::string label = Label();
      // The count is raised only after the step, so being equal to the warm-up here means this is
      // the first frame that will be measured: with 10, the eleventh of its label.
      if (!o.shots.empty() && sdl && seen[label] == o.warmUp && out[label].empty())
        device_->CaptureNextFrame(o.shots + "/" + label + "-" + std::to_string(world_.input.screenWidth) + ".png");
      // Only the step is timed; events, the bot and the label lookup stay outside.
      const auto start = std::chrono::steady_clock::now();
      world_.Step(0.016);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      // Creates the entry even during warm-up, so a label seen only briefly is left with an empty
      // list, which Print skips.
      std::vector<Frame>& frames = out[label];
      // A label with enough frames takes no more, but stepping goes on because the bot still has
      // to reach the later stages.
      if (++seen[label] > o.warmUp && static_cast<int>(frames.size()) < o.frames) {
        Frame frame{ms, 0, 0, 0, 0, 0};
        if (sdl) {
          const platform::GlRenderer& r = sdl->Renderer();
          frame = {ms,
                   r.DrawCallsLastFrame(),
                   r.TrianglesLastFrame(),
                   r.ShadowTrianglesLastFrame(),
                   r.ShadowPassesLastFrame(),
                   r.MeshUploadsLastFrame()};
        }
        if (o.listMeshes && frames.empty()) ListMeshes(label);
        frames.push_back(frame);
      }
      // Stops once the bot is done and the hospital has its frames. A stage that passed too
      // quickly keeps a shorter list, which another start level may replace in Merge.
      if (bot_->IsFinished() && static_cast<int>(out["hospital"].size()) >= o.frames) break;
    }
  }

 private:
  std::filesystem::path folder_;
  // Declared before the world, so the world is destroyed first and the device after it.
  std::unique_ptr<platform::Platform> device_;
  engine::World world_;
  std::unique_ptr<engine::OfflineAnalytics> analytics_;
  std::unique_ptr<app::Autoplay> bot_;
  std::ostringstream quiet_;
};

// Takes a copy because it sorts. The index is size * p / 100, capped at the last element: of 60
// values, p = 50 picks index 30 and p = 99 picks index 59, the slowest frame.
double Percentile(std::vector<double> v, int p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

// Keeps, per label, the frames of the first session that measured it.
void Merge(Frames& into, const Frames& from, int wanted) {
  // Lists are replaced whole and never joined. With 60 wanted, a list of 25 gives way to a later
  // one of 40, and a full 60 then stays.
  for (const auto& [label, frames] : from)
    if (into[label].size() < static_cast<size_t>(wanted) && frames.size() > into[label].size()) into[label] = frames;
}

Frames Measure(const Options& o, int width, int height, bool headless) {
  Frames all;
  for (int level : o.levels) {
    platform::PlatformOptions po;
    po.headless = headless;
    po.offscreen = !headless;
    po.windowWidth = width;
    po.windowHeight = height;
    po.quality = o.quality;
    std::unique_ptr<platform::Platform> device;
    // A plain view of the device for its render counters, null when headless. The session owns the
    // device, and the pointer is used only while that session runs.
    platform::SdlPlatform* sdl = nullptr;
    if (headless) {
      device = std::make_unique<platform::HeadlessPlatform>(po);
    } else {
      auto s = std::make_unique<platform::SdlPlatform>(po);
      sdl = s.get();
      device = std::move(s);
    }
    Frames frames;
    // The temporary session ends with this statement, so its folder and publisher pointers are
    // cleared before the next level's session sets up its own.
    Session(level, std::move(device)).Run(o, frames, sdl);
    Merge(all, frames, o.frames);
  }
  return all;
}

std::string Reference(int width, int height) {
  const std::string command =
      BinaryDir() + "/bench_gl_reference " + std::to_string(width) + " " + std::to_string(height) + " 200";
  std::string line;
  // Collects all the program prints. If that is nothing, the message returned instead holds no
  // "fps=", so FpsOf gives 0 for it.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) line += buffer;
    pclose(pipe);
  }
  return line.empty() ? "reference: bench_gl_reference did not run\n" : line;
}

double FpsOf(const std::string& referenceLine) {
  // Reads the number behind the first "fps=" and stops where it ends: "fps=143.2 ms" gives 143.2.
  const size_t at = referenceLine.find("fps=");
  return at == std::string::npos ? 0.0 : std::stod(referenceLine.substr(at + 4));
}

void Print(int width, int height, const Frames& drawn, const Frames& headless, double referenceFps) {
  std::printf("%-14s %9s %7s %9s %7s %6s %9s %9s %7s %7s %11s %6s\n", "label", "size", "fps", "median_ms", "p99_ms",
              "draws", "triangles", "shadow_tr", "shadows", "uploads", "headless_ms", "x_ref");
  for (const auto& [label, frames] : drawn) {
    // Also keeps the divisions below from running on zero frames.
    if (frames.empty()) continue;
    std::vector<double> ms, cpu;
    for (const Frame& f : frames) ms.push_back(f.ms);
    // A label that the headless run did not measure leaves this list empty, and its column prints
    // 0.
    if (auto it = headless.find(label); it != headless.end())
      for (const Frame& f : it->second) cpu.push_back(f.ms);
    double total = 0.0;
    for (double m : ms) total += m;
    // Frames divided by total time, so slow frames weigh as much as they last: 60 frames in 600 ms
    // give 100 fps.
    const double fps = 1000.0 * static_cast<double>(ms.size()) / total;
    // The middle one in the order recorded, not by time; its draw calls and triangles stand for
    // the label, while shadow passes and uploads are averaged over all frames.
    const Frame& middle = frames[frames.size() / 2];
    double shadows = 0.0, uploads = 0.0;
    for (const Frame& f : frames) {
      shadows += f.shadowPasses;
      uploads += f.uploads;
    }
    const double n = static_cast<double>(frames.size());
    std::printf("%-14s %4dx%-4d %7.1f %9.2f %7.2f %6d %9ld %9ld %7.2f %7.2f %11.3f %6.2f\n", label.c_str(), width,
                height, fps, Percentile(ms, 50), Percentile(ms, 99), middle.drawCalls, middle.triangles,
                middle.shadowTriangles, shadows / n, uploads / n, Percentile(cpu, 50),
                referenceFps > 0.0 ? fps / referenceFps : 0.0);
  }
}

Options Parse(int argc, char** argv) {
  Options o;
  auto list = [](const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
  };
  // Reads flags in pairs with their value. A last flag without a value is ignored, and an unknown
  // one is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--frames") o.frames = std::stoi(value);
    if (flag == "--levels") {
      // Clears the defaults, so a given list replaces them instead of adding to them.
      o.levels.clear();
      for (const std::string& l : list(value, ',')) o.levels.push_back(std::stoi(l));
    }
    if (flag == "--sizes") {
      o.sizes.clear();
      for (const std::string& s : list(value, ',')) {
        const auto wh = list(s, 'x');
        // "540x960" splits into 540 and 960; a size without an "x" throws at the second part.
        o.sizes.emplace_back(std::stoi(wh.at(0)), std::stoi(wh.at(1)));
      }
    }
    if (flag == "--list") o.listMeshes = value == "1";
    if (flag == "--shots") o.shots = value;
    if (flag == "--quality") o.quality = platform::ParseRenderQuality(value);
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  engine::Log::SetEchoToStderr(false);
  // Set before the first session, whose constructor already reads the game configuration from
  // there.
  engine::Resources::SetRoot(BinaryDir() + "/assets");
  // Without a renderer the window size changes nothing but the UI's layout: measured once.
  const Frames headless = Measure(options, options.sizes.front().first, options.sizes.front().second, true);
  for (const auto& [width, height] : options.sizes) {
    const std::string reference = Reference(width, height);
    std::fputs(reference.c_str(), stdout);
    const Frames drawn = Measure(options, width, height, false);
    // The ratio uses the reference taken just before the drawn frames; the one printed after it is
    // only for comparison.
    Print(width, height, drawn, headless, FpsOf(reference));
    std::fputs(Reference(width, height).c_str(), stdout);  // again: the machine's load changes during a run
    // Shows each finished size at once, even through a pipe, while the next one is still being
    // measured.
    std::fflush(stdout);
  }
  return 0;
}

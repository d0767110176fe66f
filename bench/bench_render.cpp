/*
 * Times frames of one synthetic scene drawn offscreen with read-back, offscreen without it, and
 * with no platform at all, then times launches of the real program. Each frame benchmark builds
 * its own scene, and the constructor already steps the world once, so building and first-frame
 * work stay outside the timed loop. The launch benchmark needs no scene: it runs the program as a
 * child process and hands the measured wall time to the library itself.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using namespace engine;

// The program and its assets sit beside this benchmark in the build folder.
std::string BinaryDir() {
#ifdef ORCHARD_BINARY_DIR
  // The build may fix the folder; without that definition it is the folder of the running
  // executable, found through /proc and therefore on Linux only.
  return ORCHARD_BINARY_DIR;
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
#endif
}

constexpr int MESH_ROWS = 10;
constexpr int MESH_COLUMNS = 20;  // 200 meshes

// A busy level: 200 toon-lit spheres and rounded boxes on a floor under a shadow-casting sun, and a
// full screen of UI over it (panels, sprites, outlined texts, buttons).
struct BusyScene {
  // Declared before the world, so it is destroyed after it.
  std::unique_ptr<platform::SdlPlatform> device;
  World world;
  int uiElements = 0;

  BusyScene(int width, int height, bool offscreen, bool readBack) {
    // Comes first, so that the asset root is set before a device or any scene object is created.
    Resources::SetRoot(BinaryDir() + "/assets");
    if (offscreen) {
      platform::PlatformOptions o;
      o.offscreen = true;
      o.windowWidth = width;
      o.windowHeight = height;
      device = std::make_unique<platform::SdlPlatform>(o);
      device->Attach(world);
      // Reading the frame back waits for the software rasteriser to finish it.
      device->keepLastFrame = readBack;
    } else {
      // No device supplies a screen size on this path, so it is set by hand and the UI is laid out
      // for the same size as in the drawn runs.
      world.input.screenWidth = width;
      world.input.screenHeight = height;
    }
    BuildStage();
    BuildUi();
    // With ORCHARD_DUMP=<folder> the first frame is written there for a look.
    if (const char* dump = std::getenv("ORCHARD_DUMP"); dump && device)
      device->CaptureNextFrame(std::string(dump) + "/render-" + std::to_string(width) + ".png");
    // Spends the first frame, with its one-time work, before any timing starts. A capture asked
    // for above has to be requested before this step.
    world.Step();
  }
  ~BusyScene() {
    // The body of a destructor runs before the members go, so the device lets go of the world
    // while that still exists.
    if (device) device->Detach();
  }

  void BuildStage() {
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>().fieldOfView = 50.0f;
    cam.transform.SetPosition(Vec3(0, 9.0f, -12.0f));
    cam.transform.LookAt(Vec3(0, 0, 2.0f));
    SceneObject& sun = world.CreateObject("Sun");
    sun.AddComponent<Light>().castShadows = true;
    sun.transform.SetRotation(Euler(55, 30, 0));
    // The farthest bodies, at x = 9.5 and z = 8.8, are about 24 units from the camera, so a
    // distance of 30 exceeds the depth of the whole crowd.
    world.Service<RenderSettings>().shadowDistance = 30.0f;

    Add("Floor", std::make_shared<Mesh>(content::MeshFactory::Plane(30, 30, 1, 1)), Color(0.9f))
        .transform.SetPosition(Vec3(0));
    // All bodies share these two meshes by pointer, while Add gives each its own material: little
    // geometry, but 200 separate materials.
    const auto sphere = std::make_shared<Mesh>(content::MeshFactory::Sphere(0.4f));
    const auto box = std::make_shared<Mesh>(content::MeshFactory::RoundedBox(Vec3(0.7f), 0.15f));
    for (int row = 0; row < MESH_ROWS; ++row)
      for (int column = 0; column < MESH_COLUMNS; ++column) {
        const int i = row * MESH_COLUMNS + column;
        // The three remainders repeat together only after 10 * 7 * 9 = 630 bodies, so no two of
        // the 200 have the same colour. The channels stay in range: red ends at 0.93 and blue
        // falls no lower than 0.26.
        const Color color(0.3f + 0.07f * (i % 10), 0.2f + 0.06f * (i % 7), 0.9f - 0.08f * (i % 9), 1.0f);
        MeshRenderer& r = Add("Body" + std::to_string(i), i % 2 ? box : sphere, color);
        r.transform.SetPosition(Vec3(-9.5f + column, 0.5f, -2.0f + row * 1.2f));
        // Turns by 17 degrees per body, wrapped at a full circle: body 30 gets 510 % 360 = 150
        // degrees.
        r.transform.SetRotation(Euler(0, static_cast<float>(i * 17 % 360), 0));
      }
  }

  MeshRenderer& Add(const std::string& name, std::shared_ptr<Mesh> mesh, Color color) {
    MeshRenderer& r = world.CreateObject(name).AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    // A new material per call, so setting the colour here cannot tint an object added earlier.
    auto m = std::make_shared<Material>(EShader::Toon);
    m->SetColor(Material::COLOR, color);
    r.SetSharedMaterial(m);
    return r;
  }

  // Every UI object but the canvas root is made through here, which keeps the reported count
  // right. The whole screen comes to 42: 5 for the header, 12 for the cards, 12 for the buttons, 6
  // stars and 7 for the bottom bar.
  RectTransform& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = world.CreateObject(name, &parent);
    RectTransform& rect = o.AddComponent<RectTransform>();
    // The same anchor serves for both corners, which pins the element to one point of its parent.
    rect.Place(anchor, anchor, Vec2(0.5f), position, size);
    ++uiElements;
    return rect;
  }
  Image& Panel(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
               const std::shared_ptr<Sprite>& sprite) {
    Image& image = Element(parent, name, anchor, position, size).gameObject.AddComponent<Image>();
    image.sprite = sprite;
    image.type = EImageType::Sliced;
    return image;
  }
  Text& Label(SceneObject& parent, const std::string& text, float size) {
    RectTransform& rect = Element(parent, "Label", Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // The zero size passed to Element is only a start; stretching then makes the label follow its
    // parent's rectangle.
    rect.Stretch();
    Text& label = rect.gameObject.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.bold = true;
    rect.gameObject.AddComponent<Outline>().effectDistance = Vec2(3.0f, -3.0f);
    return label;
  }

  // About 40 elements: a header with a title and coins, three order cards, six buttons, a star row
  // and a bottom bar with tabs.
  void BuildUi() {
    auto panelSprite = std::make_shared<Sprite>();
    panelSprite->texture = std::make_shared<Texture>(64, 64, Color(0.95f, 0.9f, 0.8f, 1.0f));
    // A border of 16 on each side of the 64-pixel texture leaves a 32-pixel middle for the sliced
    // panels to stretch.
    panelSprite->border = Vec4(16.0f);
    auto iconSprite = std::make_shared<Sprite>();
    iconSprite->texture = std::make_shared<Texture>(128, 128, Color(1.0f, 0.8f, 0.2f, 1.0f));

    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();

    Panel(root, "Header", Vec2(0.5f, 1.0f), Vec2(0, -110), Vec2(1040, 200), panelSprite);
    // Found by name, which is unambiguous because just one object is called Header. Names such as
    // Card repeat, so those parents are taken from the returned image.
    SceneObject& header = *world.Find("Header");
    Label(header, "Orchard ER", 72.0f);
    Panel(header, "Coin", Vec2(1.0f, 0.5f), Vec2(-200, 0), Vec2(80), iconSprite);
    Label(Element(header, "Coins", Vec2(1.0f, 0.5f), Vec2(-90, 0), Vec2(120, 80)).gameObject, "1250", 44.0f);

    for (int card = 0; card < 3; ++card) {
      Image& c = Panel(root, "Card", Vec2(0.5f, 1.0f), Vec2(-340 + card * 340, -360), Vec2(300, 240), panelSprite);
      Panel(c.gameObject, "Patient", Vec2(0.5f), Vec2(0, 30), Vec2(120), iconSprite);
      Label(Element(c.gameObject, "Name", Vec2(0.5f, 0.0f), Vec2(0, 40), Vec2(280, 60)).gameObject, "Apple", 40.0f);
    }
    for (int i = 0; i < 6; ++i) {
      // Two columns and three rows, using integer division for the row: button 3 lands at x = -260
      // + 520 = 260 and y = 200 - 180 = 20.
      Image& b = Panel(root, "Button", Vec2(0.5f), Vec2(-260 + (i % 2) * 520, 200 - (i / 2) * 180), Vec2(460, 150),
                       panelSprite);
      b.gameObject.AddComponent<Button>();
      Label(b.gameObject, "Operate " + std::to_string(i + 1), 48.0f);
    }
    for (int star = 0; star < 6; ++star)
      Panel(root, "Star", Vec2(0.5f), Vec2(-300 + star * 120, -420), Vec2(96), iconSprite).raycastTarget = false;
    Image& bar = Panel(root, "BottomBar", Vec2(0.5f, 0.0f), Vec2(0, 100), Vec2(1080, 200), panelSprite);
    for (int tab = 0; tab < 3; ++tab)
      Label(Element(bar.gameObject, "Tab", Vec2(0.5f), Vec2(-340 + tab * 340, 0), Vec2(300, 150)).gameObject,
            tab == 0   ? "Shop"
            : tab == 1 ? "Play"
                       : "Skins",
            52.0f);
  }
};

void Counters(benchmark::State& state, const BusyScene& scene) {
  state.counters["meshes"] = MESH_ROWS * MESH_COLUMNS;
  // Read from the scene, so it follows changes to the UI, while the mesh count comes from the
  // constants and leaves out the floor.
  state.counters["ui"] = scene.uiElements;
}

// A frame on the software renderer, read back so the time covers the whole rasterisation.
void FrameOffscreen(benchmark::State& state) {
  // Built anew for each call of the benchmark, outside the timed loop; the two arguments are width
  // and height.
  BusyScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, true);
  for (auto _ : state) scene.world.Step();
  Counters(state, scene);
}
// Real time is used because rasterising on other threads would not show in the CPU time of this
// one.
BENCHMARK(FrameOffscreen)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same without the read-back: what the frame loop itself waits for.
void FrameOffscreenNoReadBack(benchmark::State& state) {
  BusyScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, false);
  for (auto _ : state) scene.world.Step();
  Counters(state, scene);
}
BENCHMARK(FrameOffscreenNoReadBack)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same world without a platform: game, layout and draw lists, no pixels.
void FrameHeadless(benchmark::State& state) {
  // With no device there is nothing to attach, capture or detach, and the step ends without
  // drawing.
  BusyScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false, false);
  for (auto _ : state) scene.world.Step();
  Counters(state, scene);
}
BENCHMARK(FrameHeadless)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

// Process start to first frame of the real program (the process exits right after that frame).
void StartUpToFirstFrame(benchmark::State& state, const char* mode) {
  // One folder serves all iterations and is removed after the last, so later launches can find
  // what earlier ones left in it.
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "orchard-bench-startup";
  // A single frame with a fixed step and seed makes each launch do the same work. The output is
  // dropped so that it does not mix with the benchmark table.
  const std::string command = BinaryDir() + "/orchard-er " + mode +
                              " --frames 1 --fixed-dt 0.0166667 --seed 1 --data-dir " + dataDir.string() +
                              " >/dev/null 2>&1";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Blocks until the child has ended, so the time also covers starting the shell and closing the
    // program.
    const int status = std::system(command.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Covers a program that could not be started as well as one that failed. The break is needed
    // because reporting the error does not leave the loop, and it still reaches the folder's
    // removal below.
    if (status != 0) {
      state.SkipWithError("orchard-er failed");
      break;
    }
  }
  std::filesystem::remove_all(dataDir);
}
// Ten launches are fixed by hand, and the manual time tells the library to use the value set in
// each iteration.
BENCHMARK_CAPTURE(StartUpToFirstFrame, offscreen, "--offscreen")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUpToFirstFrame, headless, "--headless")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

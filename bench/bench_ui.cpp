/*
 * Times the UI code on one busy, headless level-select screen. Each benchmark builds its own
 * screen, whose constructor lays out the elements and runs one frame, and then times one part of
 * the work: ray casts, point tests, corner computation, draw list building or a whole frame with
 * taps. The screen keeps a pointer to each rect it places, which the per-element benchmarks walk,
 * and a click count that the buttons raise.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace {

using namespace engine;

// A level-select screen of 300 elements: a header, a 6 × 8 grid of level buttons (each with a
// label, three stars and a lock), and a bottom bar; a few tilted or scaled elements for good measure.
struct LevelSelectScreen {
  World world;
  Canvas* canvas = nullptr;
  // Pointers into the world's components, valid while the world lives. The canvas's own rect is
  // not among them, so the list holds 299: 6 for the background and header, 1 grid, 48 x 6 for the
  // cells, and 4 for the bar.
  std::vector<RectTransform*> rects;
  int clicks = 0;

  // Passes one anchor as both corners, so the rect hangs from a point of its parent and keeps the
  // size given.
  RectTransform& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = world.CreateObject(name, &parent);
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.Place(anchor, anchor, Vec2(0.5f), position, size);
    rects.push_back(&rect);
    return rect;
  }

  Text& Label(SceneObject& parent, const std::string& text, float size) {
    RectTransform& rect = Element(parent, "Label", Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // Replaces the zero size above: the label fills its parent.
    rect.Stretch();
    Text& label = rect.gameObject.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.bold = true;
    // Labels stay out of ray casts, so a tap lands on the element beneath; the stars and locks do
    // the same.
    label.raycastTarget = false;
    rect.gameObject.AddComponent<Outline>();
    return label;
  }

  LevelSelectScreen() {
    world.input.screenWidth = 540;
    world.input.screenHeight = 960;
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    canvas = &root.AddComponent<Canvas>();

    RectTransform& background = Element(root, "Background", Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    background.Stretch();
    background.gameObject.AddComponent<Image>().color = Color(0.9f, 0.95f, 1.0f, 1.0f);

    RectTransform& header = Element(root, "Header", Vec2(0.5f, 1.0f), Vec2(0.0f, -120.0f), Vec2(1000.0f, 200.0f));
    header.gameObject.AddComponent<Image>();
    Label(header.gameObject, "Choose a patient", 64.0f);
    Element(header.gameObject, "Coin", Vec2(1.0f, 0.5f), Vec2(-160.0f, 0.0f), Vec2(80.0f))
        .gameObject.AddComponent<Image>();
    Label(Element(header.gameObject, "Coins", Vec2(1.0f, 0.5f), Vec2(-70.0f, 0.0f), Vec2(100.0f, 80.0f)).gameObject,
          "1250", 40.0f);

    RectTransform& grid = Element(root, "Grid", Vec2(0.5f), Vec2(0.0f, -40.0f), Vec2(960.0f, 1280.0f));
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 6; ++column) {
        const int level = row * 6 + column + 1;
        // Cells of 140 on a pitch of 160 leave gaps of 20. The last column is centred at 80 + 5 x
        // 160 = 880 and ends at 950, inside the grid's 960.
        RectTransform& cell = Element(grid.gameObject, "Level" + std::to_string(level), Vec2(0.0f, 1.0f),
                                      Vec2(80.0f + column * 160.0f, -80.0f - row * 160.0f), Vec2(140.0f));
        // Six levels are tilted (7 to 42) and four enlarged (11 to 44); none is both, as 77 is
        // past the last level, 48.
        if (level % 7 == 0) cell.transform.SetLocalEulerAngles(Vec3(0, 0, 8));
        if (level % 11 == 0) cell.transform.SetLocalScale(Vec3(1.1f));
        cell.gameObject.AddComponent<Image>();
        // The handler captures this, so the screen must stay at one address once built.
        cell.gameObject.AddComponent<Button>().onClick.Add([this] { ++clicks; });
        Label(cell.gameObject, std::to_string(level), 48.0f);
        for (int star = 0; star < 3; ++star) {
          Image& s = Element(cell.gameObject, "Star", Vec2(0.5f, 0.0f), Vec2(-40.0f + star * 40.0f, 20.0f), Vec2(36.0f))
                         .gameObject.AddComponent<Image>();
          s.raycastTarget = false;
        }
        Element(cell.gameObject, "Lock", Vec2(1.0f), Vec2(-20.0f), Vec2(40.0f))
            .gameObject.AddComponent<Image>()
            .raycastTarget = false;
      }

    RectTransform& bar = Element(root, "BottomBar", Vec2(0.5f, 0.0f), Vec2(0.0f, 90.0f), Vec2(1080.0f, 180.0f));
    bar.gameObject.AddComponent<Image>();
    for (int i = 0; i < 3; ++i) {
      RectTransform& tab =
          Element(bar.gameObject, "Tab", Vec2(0.5f), Vec2(-300.0f + i * 300.0f, 0.0f), Vec2(240.0f, 140.0f));
      tab.gameObject.AddComponent<Image>();
      tab.gameObject.AddComponent<Button>();
    }
    // One frame before any timing, so that first-frame work stays out of the results.
    world.Step();
  }
};

// A grid of 9 x 16 = 144 points, 60 pixels apart, from (30, 30) to (510, 930): the whole 540 x 960
// screen is covered.
std::vector<Vec2> ProbePoints() {
  std::vector<Vec2> points;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9; ++x) points.emplace_back(30.0f + x * 60.0f, 30.0f + y * 60.0f);
  return points;
}

void RaycastAllAtOnePoint(benchmark::State& state) {
  LevelSelectScreen screen;
  EventSystem& events = screen.world.Service<EventSystem>();
  const std::vector<Vec2> points = ProbePoints();
  size_t i = 0;
  for (auto _ : state) {
    // One point per iteration, in turn, so the time is an average over buttons, gaps and bars.
    benchmark::DoNotOptimize(events.RaycastAll(points[i++ % points.size()]));
  }
  state.counters["elements"] = static_cast<double>(screen.rects.size());
}
BENCHMARK(RaycastAllAtOnePoint);

// One iteration tests the screen's centre against the whole list. The sum is handed to
// DoNotOptimize so that the tests cannot be dropped as unused.
void ContainsScreenPointOfEveryElement(benchmark::State& state) {
  LevelSelectScreen screen;
  const Vec2 point(270.0f, 480.0f);
  for (auto _ : state) {
    int inside = 0;
    for (const RectTransform* rect : screen.rects) inside += rect->ContainsScreenPoint(point) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(ContainsScreenPointOfEveryElement);

void WorldCornersOfEveryElement(benchmark::State& state) {
  LevelSelectScreen screen;
  for (auto _ : state)
    for (const RectTransform* rect : screen.rects) benchmark::DoNotOptimize(rect->GetWorldCorners());
}
BENCHMARK(WorldCornersOfEveryElement);

void BuildDrawList(benchmark::State& state) {
  LevelSelectScreen screen;
  // Kept across iterations, so the counters below describe the last build.
  UiDrawList list;
  for (auto _ : state) {
    list.Build(screen.world);
    benchmark::DoNotOptimize(list.Commands().data());
  }
  state.counters["quads"] = static_cast<double>(list.Quads().size());
  state.counters["texts"] = static_cast<double>(list.Texts().size());
}
BENCHMARK(BuildDrawList);

// A whole frame of the screen while a finger taps level buttons: event system, button updates.
void FrameWithTaps(benchmark::State& state) {
  LevelSelectScreen screen;
  // Counts a canvas unit as half a pixel: 270 - 240 is the grid's left edge and 40 more the first
  // column's centre, x = 70. At y = 480 this falls in the fourth row, on level 19, which is
  // neither tilted nor enlarged.
  const Vec2 button(270.0f - 3 * 80.0f + 40.0f, 480.0f);
  bool down = false;
  for (auto _ : state) {
    // Press and release alternate, so a tap takes two iterations and the click counter should come
    // to about half their number; zero would mean that the point misses the button.
    if (down) screen.world.input.PushMouseUp(button);
    else screen.world.input.PushMouseDown(button);
    down = !down;
    screen.world.Step();
  }
  state.counters["clicks"] = static_cast<double>(screen.clicks);
}
BENCHMARK(FrameWithTaps);

}  // namespace

BENCHMARK_MAIN();

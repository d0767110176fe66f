/*
 * Checks that Input turns raw mouse or touch events, which may arrive faster than frames, into at
 * most one press or release per frame without piling up. Events are pushed into a queue and
 * BeginFrame, called directly or by way of World::Step, brings the next ones into view. A press
 * already shown still gets its release, while of the complete taps waiting behind it only the
 * newest survives. The table cases check this frame by frame, and the storm test checks that the
 * delay stays bounded under a minute of rapid tapping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

enum class EDevice { Mouse, Touch };

struct Push {
  char kind;  // 'd' press, 'm' move, 'u' release
  Vec2 at;
};

// Touch input uses finger 0 throughout, so one script can drive either device as the primary
// pointer.
void Send(Input& in, EDevice device, const Push& p) {
  if (device == EDevice::Mouse) {
    if (p.kind == 'd') in.PushMouseDown(p.at);
    if (p.kind == 'm') in.PushMouseMove(p.at);
    if (p.kind == 'u') in.PushMouseUp(p.at);
    return;
  }
  if (p.kind == 'd') in.PushTouchDown(0, p.at);
  if (p.kind == 'm') in.PushTouchMove(0, p.at);
  if (p.kind == 'u') in.PushTouchUp(0, p.at);
}

// One frame of the primary pointer: "D" went down, "H" held, "U" came up, "-" nothing; and where.
struct Seen {
  std::string state;
  Vec2 at;
};

// The edges are asked for before the held state, so a frame in which the pointer went down reads
// "D" and not "H".
std::string StateOf(const Input& in) {
  if (in.GetPointerDown()) return "D";
  if (in.GetPointerUp()) return "U";
  return in.GetPointer() ? "H" : "-";
}

struct QueueCase {
  const char* name;
  std::vector<Push> held;    // pushed and shown one frame before the case begins
  std::vector<Push> pushed;  // all at once, before the first frame looked at
  std::vector<Seen> frames;
};

const Vec2 A(10, 10), B(20, 20), C(30, 30), S(99, 99);

// Take three taps pushed at once: frame 1 shows A going down and frame 2 must show A's release. B
// was dropped when C arrived behind it, so frame 3 shows C going down. With a press held
// beforehand, its release at S comes first and then only C.
const QueueCase QUEUE_CASES[] = {
    {"a press and a release in one frame are a tap over two frames",
     {},
     {{'d', A}, {'u', A}},
     {{"D", A}, {"U", A}, {"-", A}}},
    {"two taps waiting are both seen",
     {},
     {{'d', A}, {'u', A}, {'d', B}, {'u', B}},
     {{"D", A}, {"U", A}, {"D", B}, {"U", B}, {"-", B}}},
    {"of three taps waiting the older of the two behind the first is dropped",
     {},
     {{'d', A}, {'u', A}, {'d', B}, {'u', B}, {'d', C}, {'u', C}},
     {{"D", A}, {"U", A}, {"D", C}, {"U", C}, {"-", C}}},
    {"a press held after taps waits alone behind the first tap",
     {},
     {{'d', A}, {'u', A}, {'d', B}, {'u', B}, {'d', C}},
     {{"D", A}, {"U", A}, {"D", C}, {"H", C}}},
    {"a held press is released, then only the newest tap follows",
     {{'d', S}},
     {{'u', S}, {'d', A}, {'u', A}, {'d', B}, {'u', B}, {'d', C}, {'u', C}},
     {{"U", S}, {"D", C}, {"U", C}, {"-", C}}},
    {"moves of a dropped tap go with it",
     {},
     {{'d', A}, {'u', A}, {'d', B}, {'m', S}, {'u', S}, {'d', C}, {'m', C}, {'u', C}},
     {{"D", A}, {"U", A}, {"D", C}, {"U", C}}},
    {"moves in a row apply as one at the latest position",
     {{'d', S}},
     {{'m', A}, {'m', B}, {'m', C}},
     {{"H", C}, {"H", C}}},
    {"a release while up changes nothing and waits no frame",
     {},
     {{'d', A}, {'u', A}, {'u', S}, {'d', B}, {'u', B}},
     {{"D", A}, {"U", A}, {"D", B}, {"U", B}}},
};

class InputQueueTest : public ::testing::TestWithParam<EDevice> {};

TEST_P(InputQueueTest, EachPointerShowsOneEdgeAFrameAndDropsStaleTaps) {
  const EDevice device = GetParam();
  for (const QueueCase& c : QUEUE_CASES) {
    Input in;
    for (const Push& p : c.held) Send(in, device, p);
    // Uses up the held press, so the frames compared below start with the pointer already down.
    if (!c.held.empty()) in.BeginFrame();
    for (const Push& p : c.pushed) Send(in, device, p);
    for (size_t f = 0; f < c.frames.size(); ++f) {
      in.BeginFrame();
      EXPECT_EQ(StateOf(in), c.frames[f].state) << c.name << ", frame " << f;
      EXPECT_EQ(in.PointerPosition(), c.frames[f].at) << c.name << ", frame " << f;
    }
  }
}

TEST_P(InputQueueTest, MovesInARowWaitAsOne) {
  Input in;
  Send(in, GetParam(), {'d', A});
  Send(in, GetParam(), {'u', A});
  for (const Vec2 at : {A, B, C, S}) Send(in, GetParam(), {'m', at});
  // The press, the release and one merged move: the four moves are adjacent, so they take a single
  // place in the queue.
  EXPECT_EQ(in.QueuedEvents(), 3u);
}

TEST(InputQueueTouchTest, ATouchMovedManyTimesKeepsItsWholeStep) {
  Input in;
  in.PushTouchDown(0, A);
  in.BeginFrame();
  for (const Vec2 at : {B, C, S}) in.PushTouchMove(0, at);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, ETouchPhase::Moved);
  // The step runs from the last position shown, A, to the newest, S, which is (89, 89). Merging
  // must not shrink it to the last hop from C.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, S - A);
}

INSTANTIATE_TEST_SUITE_P(Devices, InputQueueTest, ::testing::Values(EDevice::Mouse, EDevice::Touch),
                         [](const auto& info) { return info.param == EDevice::Mouse ? "Mouse" : "Touch"; });

// Taps at a steady rate for a minute of game time, fed between fixed frames through the world's
// input as a device would; then one last tap (a START), which may come at most two frames late.
struct Storm {
  float tapsPerSecond;
  float framesPerSecond;
  EDevice device;
};

// A tap needs two frames, one for each edge, so even 45 taps a second outrun 60 frames: they bring
// 90 edges a second.
const Storm STORMS[] = {
    {120.0f, 60.0f, EDevice::Mouse}, {120.0f, 60.0f, EDevice::Touch},  {120.0f, 30.0f, EDevice::Mouse},
    {45.0f, 60.0f, EDevice::Mouse},  {1000.0f, 60.0f, EDevice::Touch},
};

constexpr double STORM_SECONDS = 60.0;
constexpr int MAX_BACKLOG = 2;

TEST(InputStormTest, TappingFasterThanFramesNeverFallsBehind) {
  for (const Storm& storm : STORMS) {
    const std::string name = std::to_string(static_cast<int>(storm.tapsPerSecond)) + " taps/s at " +
                             std::to_string(static_cast<int>(storm.framesPerSecond)) + " fps";
    World world;
    world.input.multiTouchEnabled = false;
    world.fixedDelta = 1.0f / storm.framesPerSecond;      // the frame the taps fall in
    const double halfPeriod = 0.5 / storm.tapsPerSecond;  // a press, then its release half a tap later
    long edge = 0;
    int worstBacklog = 0;
    size_t longestQueue = 0;
    int presses = 0;
    int frames = 0;
    const double dt = 1.0 / storm.framesPerSecond;
    // Time is computed from the frame count rather than summed, so rounding errors do not build up
    // over the minute.
    while (frames * dt < STORM_SECONDS) {
      const double frameEnd = (frames + 1) * dt;
      // Even edges are presses and odd ones releases. The counter runs on across frames, so a tap
      // may begin in one frame and end in the next.
      for (; edge * halfPeriod < frameEnd; ++edge) {
        // Halving the edge number gives a press and its release the same x. With y fixed at 100,
        // no storm tap can be mistaken for the last one at S, (99, 99).
        const Vec2 at(static_cast<float>(edge / 2 % 500), 100.0f);
        Send(world.input, storm.device, {edge % 2 == 0 ? 'd' : 'u', at});
      }
      world.Step();
      ++frames;
      presses += world.input.GetPointerDown() ? 1 : 0;
      worstBacklog = std::max(worstBacklog, world.input.Backlog());
      longestQueue = std::max(longestQueue, world.input.QueuedEvents());
    }
    EXPECT_LE(worstBacklog, MAX_BACKLOG) << name;
    EXPECT_LE(longestQueue, 3u) << name;  // the release of the press shown and the newest tap
    // At best a press shows every second frame; one in three still proves that dropping stale taps
    // does not starve the newer ones.
    EXPECT_GE(presses, frames / 3) << name << ": taps keep getting through";

    Send(world.input, storm.device, {'d', S});
    Send(world.input, storm.device, {'u', S});
    int steps = 0;
    // The limit of 10 makes a lost tap fail the check below instead of looping forever.
    while (steps < 10 && !(world.input.GetPointerDown() && world.input.PointerPosition() == S)) {
      world.Step();
      ++steps;
    }
    // The first step is the earliest frame that could show the tap, so it does not count as late.
    EXPECT_LE(steps - 1, MAX_BACKLOG) << name << ": frames the last tap came late";
  }
}

}  // namespace

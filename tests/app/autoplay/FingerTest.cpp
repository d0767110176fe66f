/*
 * Drives a finger's queued moves through a real engine::Input and checks what the input reports on
 * each frame. Moves are queued first, and then each Tick carries them forward by one frame's time
 * and BeginFrame makes the result readable. The tests hold the finger to its speed and to separate
 * press and lift frames, compare a mouse finger with a touch finger, and abort one in the middle
 * of a drag.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/autoplay/Finger.h"

namespace {

using app::Finger;
using engine::Vec2;

constexpr float SPEED = 540.0f;  // pixels per second
constexpr float FRAME = 1.0f / 60.0f;

// What the game sees of the finger, frame by frame.
struct Frame {
  Vec2 position;
  bool down, up, held;
  int touches = 0;
};

// Tick has to run before BeginFrame, so that what the finger pushed is what this frame's readings
// show. The input is new for each call, while the finger keeps its own state between calls.
std::vector<Frame> Play(Finger& finger, int frames) {
  engine::Input input;
  std::vector<Frame> seen;
  for (int i = 0; i < frames; ++i) {
    finger.Tick(input, FRAME);
    input.BeginFrame();
    seen.push_back({input.PointerPosition(), input.GetPointerDown(), input.GetPointerUp(), input.GetPointer(),
                    input.TouchCount()});
  }
  return seen;
}

TEST(FingerTest, NeverMovesFasterThanItsSpeedAndMakesOneEdgeAFrame) {
  struct Case {
    const char* name;
    std::function<void(Finger&)> moves;
  };
  const Case cases[] = {
      {"tap across the screen", [](Finger& f) { f.Tap(Vec2(500.0f, 900.0f)); }},
      {"two taps on one spot",
       [](Finger& f) {
         f.Tap(Vec2(10.0f, 10.0f));
         f.Tap(Vec2(10.0f, 10.0f));
       }},
      {"press, drag, release",
       [](Finger& f) {
         f.Press(Vec2(100.0f, 100.0f));
         f.MoveTo(Vec2(400.0f, 100.0f));
         f.Release();
       }},
      {"release right after a press",
       [](Finger& f) {
         // All three calls are made before the first tick, so this covers an abort and a release
         // with no press yet seen by the input.
         f.Press(Vec2(0.0f));
         f.Abort();
         f.Release();
       }},
  };
  for (const Case& c : cases) {
    Finger finger(SPEED);
    c.moves(finger);
    // 200 frames at 9 pixels each reach 1800 pixels. The longest way here, to (500, 900), is about
    // 1030 pixels or 115 frames, which leaves room for the holds.
    const std::vector<Frame> frames = Play(finger, 200);
    Vec2 last(0.0f);
    for (const Frame& f : frames) {
      EXPECT_LE(glm::length(f.position - last), SPEED * FRAME + 1e-3f) << c.name;
      // Two taps on one spot need no travel between them, yet the first lift and the second press
      // must still fall on different frames.
      EXPECT_FALSE(f.down && f.up) << c.name;
      last = f.position;
    }
    EXPECT_TRUE(finger.IsIdle()) << c.name;
    EXPECT_FALSE(finger.IsDown()) << c.name;
  }
}

TEST(FingerTest, ATapPressesWhereItArrivesAndLiftsAfterItsHold) {
  Finger finger(SPEED);
  const Vec2 target(270.0f, 0.0f);  // half a second away
  finger.Tap(target);
  const std::vector<Frame> frames = Play(finger, 60);
  int downAt = -1, upAt = -1;
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    if (frames[i].down) downAt = i;
    if (frames[i].up) upAt = i;
  }
  ASSERT_GE(downAt, 0);
  ASSERT_GT(upAt, downAt);
  EXPECT_EQ(frames[downAt].position, target);
  // Thirty steps of 9 pixels cover the 270, and frames count from 0, so index 29 is the earliest
  // possible arrival.
  EXPECT_GE(downAt, 29);  // 270 pixels at 540 a second
  EXPECT_GE((upAt - downAt) * FRAME, Finger::TAP_HOLD - 1e-4f);
}

TEST(FingerTest, OnATouchScreenItMakesTheMousesEdgesAsTouchesAndIsNowhereInTheAir) {
  auto moves = [](Finger& f) {
    f.Tap(Vec2(100.0f, 100.0f));
    f.Press(Vec2(400.0f, 400.0f));
    f.MoveTo(Vec2(400.0f, 100.0f));
    f.Release();
    f.MoveTo(Vec2(0.0f));
  };
  Finger mouse(SPEED);
  Finger touch(SPEED, Finger::EDevice::Touch);
  moves(mouse);
  moves(touch);
  const std::vector<Frame> byMouse = Play(mouse, 200), byTouch = Play(touch, 200);
  Vec2 lifted(0.0f);
  for (size_t i = 0; i < byTouch.size(); ++i) {
    const Frame &m = byMouse[i], &t = byTouch[i];
    EXPECT_EQ(t.down, m.down) << i;
    EXPECT_EQ(t.up, m.up) << i;
    EXPECT_EQ(t.held, m.held) << i;
    EXPECT_EQ(m.touches, 0) << i;
    const bool onScreen = t.held || t.up;
    // The touch still counts on the frame it lifts, when it is no longer held.
    EXPECT_EQ(t.touches, onScreen ? 1 : 0) << i;
    if (onScreen) EXPECT_EQ(t.position, m.position) << i;
    else EXPECT_EQ(t.position, lifted) << i << ": a finger in the air moves nothing";
    // Kept for the frames that follow, since the touch position must stay here until the next
    // press.
    if (t.up) lifted = t.position;
  }
  EXPECT_EQ(byMouse.back().position, Vec2(0.0f));
  EXPECT_EQ(byTouch.back().position, Vec2(400.0f, 100.0f));
}

TEST(FingerTest, AbortLiftsAHeldFingerWhereItIs) {
  Finger finger(SPEED);
  finger.Press(Vec2(0.0f));
  finger.MoveTo(Vec2(500.0f, 0.0f));
  engine::Input input;
  // In 20 frames the finger covers at most 180 of the 500 pixels, so the abort lands in the middle
  // of the drag.
  for (int i = 0; i < 20; ++i) {
    finger.Tick(input, FRAME);
    input.BeginFrame();
  }
  ASSERT_TRUE(input.GetPointer());
  const Vec2 where = finger.Position();
  finger.Abort();
  finger.Tick(input, FRAME);
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_EQ(input.PointerPosition(), where);
  EXPECT_TRUE(finger.IsIdle());
}

}  // namespace

/*
 * Drives two touch dispatchers through one shared fixture: TouchInteractor with real touches and
 * TouchSimulator with the mouse standing in for a finger. The fixture subscribes to the events and
 * records phases as text and swipes as directions, so a test pushes input, steps frame by frame
 * and compares the lists. Swipes depend on movement per frame, so the number of steps between
 * pushes is part of each scenario. Positions pushed are absolute, and speed follows from their
 * difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/input/TouchInteractor.h"
#include "game/input/TouchSimulator.h"

namespace {

using namespace engine;
using TouchSystem::SwipeDirection;
using TouchSystem::TouchInteractor;
using TouchSystem::TouchSimulator;

// Records what a dispatcher raises, one line per event.
template <class Dispatcher>
class TouchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Switched off before the dispatcher is created, so that finding it on afterwards proves the
    // dispatcher did it.
    world.input.multiTouchEnabled = false;
    touch = &world.CreateObject("Touch").AddComponent<Dispatcher>();
    touch->OnTouchBeginEvent.Add([this](Touch) { events.push_back("began"); });
    touch->OnTouchMovedEvent.Add([this](Touch) { events.push_back("moved"); });
    touch->OnTouchStationaryEvent.Add([this](Touch) { events.push_back("stationary"); });
    touch->OnTouchEndedEvent.Add([this](Touch) { events.push_back("ended"); });
    touch->OnTouchCanceledEvent.Add([this](Touch) { events.push_back("canceled"); });
    touch->OnSwipeEvent.Add([this](SwipeDirection d) { swipes.push_back(d); });
  }

  World world;
  Dispatcher* touch = nullptr;
  std::vector<std::string> events;
  std::vector<SwipeDirection> swipes;
};

using TouchInteractorTest = TouchFixture<TouchInteractor>;
using TouchSimulatorTest = TouchFixture<TouchSimulator>;
using Lines = std::vector<std::string>;

TEST_F(TouchInteractorTest, SwitchesMultiTouchOnWhenCreated) { EXPECT_TRUE(world.input.multiTouchEnabled); }

// Five steps give four lines. The second step has no new input and reads as stationary; the last
// comes after the release and raises nothing.
TEST_F(TouchInteractorTest, DispatchesEachPhaseOfATouch) {
  world.input.PushTouchDown(0, Vec2(100, 100));
  world.Step();
  world.Step();
  world.input.PushTouchMove(0, Vec2(102, 100));
  world.Step();
  world.input.PushTouchUp(0, Vec2(102, 100));
  world.Step();
  world.Step();
  EXPECT_EQ(events, (Lines{"began", "stationary", "moved", "ended"}));
}

// An index without a touch gives an answer instead of failing, so callers can ask for a second
// finger without checking the count first.
TEST_F(TouchInteractorTest, MissingTouchesReadAsCanceledAtTheOrigin) {
  world.input.PushTouchDown(0, Vec2(100, 200));
  world.Step();
  EXPECT_EQ(touch->GetTouchState(0), ETouchPhase::Began);
  EXPECT_EQ(touch->GetTouchState(1), ETouchPhase::Canceled);
  EXPECT_EQ(touch->GetTouchPosition(0), Vec2(100, 200));
  EXPECT_EQ(touch->GetTouchPosition(1), Vec2(0.0f));
  EXPECT_EQ(touch->GetTouch(5).phase, ETouchPhase::Canceled);
}

struct SwipeCase {
  const char* name;
  Vec2 step;
  SwipeDirection expected;
};

TEST_F(TouchInteractorTest, TwoFastFramesSwipeFromTheFirstToTheSecond) {
  // Each step is well over the limit on squared length, 80: (12, 3) gives 144 + 9 = 153. The
  // larger axis decides the direction, and equal axes count as vertical.
  const SwipeCase cases[] = {
      {"right", {12, 3}, SwipeDirection::Right},
      {"left", {-12, 3}, SwipeDirection::Left},
      {"up", {3, 12}, SwipeDirection::Up},
      {"down", {-3, -12}, SwipeDirection::Down},
      {"a tie goes vertical", {10, 10}, SwipeDirection::Up},
  };
  for (const SwipeCase& c : cases) {
    swipes.clear();
    Vec2 p(500, 800);
    world.input.PushTouchDown(0, p);
    world.Step();
    for (int frame = 0; frame < 2; ++frame) {
      p += c.step;
      world.input.PushTouchMove(0, p);
      world.Step();
    }
    // Ends the touch so that the next case may swipe again, as a touch gives one swipe at most.
    world.input.PushTouchUp(0, p);
    world.Step();
    EXPECT_EQ(swipes, std::vector<SwipeDirection>{c.expected}) << c.name;
  }
}

TEST_F(TouchInteractorTest, SlowOrSingleFastFramesAreNoSwipe) {
  world.input.PushTouchDown(0, Vec2(500, 800));
  world.Step();
  // The steps are 8, 8, 20, 4, 20 and 3 pixels. Both steps of 20 are fast (400), but a slow one
  // follows each, and a swipe takes two fast frames in a row.
  const Vec2 path[] = {{508, 800}, {516, 800}, {536, 800}, {540, 800}, {560, 800}, {563, 800}};  // 8 px: 64 < 80
  for (const Vec2 p : path) {
    world.input.PushTouchMove(0, p);
    world.Step();
  }
  EXPECT_TRUE(swipes.empty());
}

TEST_F(TouchInteractorTest, OneSwipePerTouch) {
  Vec2 p(100, 800);
  world.input.PushTouchDown(0, p);
  world.Step();
  // The first two frames already make the swipe. The frames after the pause are just as fast, yet
  // must add nothing while the finger stays down.
  for (int frame = 0; frame < 6; ++frame) {
    p += Vec2(0, 20);
    world.input.PushTouchMove(0, p);
    world.Step();
    if (frame == 2) {  // a pause, then a second fast movement within the same touch
      world.Step();
      world.Step();
    }
  }
  EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Up});

  // Lifting the finger makes swiping possible again, and the new touch reports its own direction.
  world.input.PushTouchUp(0, p);
  world.Step();
  world.input.PushTouchDown(0, p);
  world.Step();
  for (int frame = 0; frame < 2; ++frame) {
    p += Vec2(-20, 0);
    world.input.PushTouchMove(0, p);
    world.Step();
  }
  EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::Up, SwipeDirection::Left}));
}

TEST_F(TouchInteractorTest, NoSwipeIsMeasuredWithoutAListener) {
  // Also removes the recorder that SetUp added, so it has to be subscribed again below.
  touch->OnSwipeEvent.Clear();
  Vec2 p(100, 800);
  world.input.PushTouchDown(0, p);
  world.Step();
  for (int frame = 0; frame < 2; ++frame) {
    p += Vec2(20, 0);
    world.input.PushTouchMove(0, p);
    world.Step();
  }
  // A listener added now still gets the next fast frame: no swipe was used up unheard.
  touch->OnSwipeEvent.Add([this](SwipeDirection d) { swipes.push_back(d); });
  // One fast frame is enough here, where a fresh touch needs two, because the finger was already
  // moving fast before.
  p += Vec2(20, 0);
  world.input.PushTouchMove(0, p);
  world.Step();
  EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Right});
}

TEST_F(TouchSimulatorTest, TheMouseMakesOneTouchForTheFrame) {
  std::vector<Touch> seen;
  // Runs beside the fixture's own listener and keeps the whole touch, which the text lines do not
  // show.
  touch->OnTouchMovedEvent.Add([&](Touch t) { seen.push_back(t); });
  world.input.PushMouseDown(Vec2(100, 100));
  world.Step();
  world.input.PushMouseMove(Vec2(104, 103));
  world.Step();
  world.input.PushMouseUp(Vec2(104, 103));
  world.Step();
  EXPECT_EQ(events, (Lines{"began", "moved", "ended"}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fingerId, 0);
  EXPECT_EQ(seen[0].position, Vec2(104, 103));
  // The movement since the previous frame: 104 - 100 and 103 - 100.
  EXPECT_EQ(seen[0].deltaPosition, Vec2(4, 3));
}

// The idle frames before and after the click must add no lines. The position still follows the
// mouse when there is no touch, where TouchInteractor answers with the origin.
TEST_F(TouchSimulatorTest, BetweenPressesThereIsNoTouchAndNothingIsRaised) {
  world.Run(3);
  world.input.PushMouseDown(Vec2(10, 10));
  world.Step();
  world.input.PushMouseUp(Vec2(10, 10));
  world.Step();
  world.Run(3);
  EXPECT_EQ(events, (Lines{"began", "ended"}));
  EXPECT_EQ(touch->TouchCount(), 0);
  EXPECT_EQ(touch->GetTouchState(0), ETouchPhase::Canceled);
  EXPECT_EQ(touch->GetTouchPosition(0), Vec2(10, 10));  // the mouse position
}

TEST_F(TouchSimulatorTest, AMouseSwipeIsReportedOnce) {
  Vec2 p(300, 300);
  world.input.PushMouseDown(p);
  world.Step();
  // Each frame moves 15 pixels, 225 squared, so all five are fast; the swipe comes once and is not
  // repeated.
  for (int frame = 0; frame < 5; ++frame) {
    p += Vec2(0, -15);
    world.input.PushMouseMove(p);
    world.Step();
  }
  EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Down});
}

}  // namespace

/*
 * Queues mouse and touch events on an Input, then opens frames with BeginFrame and checks what
 * each frame reports. Pushed events take effect when a later BeginFrame takes them, so the tests
 * push first and open the frame afterwards. The pointer queries give one view over both the mouse
 * and the first finger, while GetTouch shows each finger on its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"

using namespace engine;

namespace {

struct Frame {
  bool down, held, up;
};

void ExpectFrame(Input& in, Frame f, int index) {
  in.BeginFrame();
  EXPECT_EQ(in.GetPointerDown(), f.down) << "frame " << index;
  EXPECT_EQ(in.GetPointer(), f.held) << "frame " << index;
  EXPECT_EQ(in.GetPointerUp(), f.up) << "frame " << index;
}

TEST(InputTest, AQuickTapIsSpreadOverTwoFrames) {
  Input in;
  in.PushMouseDown({10, 20});
  in.PushMouseMove({15, 25});
  in.PushMouseUp({16, 26});
  in.PushMouseDown({30, 30});
  in.PushMouseUp({30, 30});
  // A frame accepts one press or release edge and leaves the next edge queued. Frame 0 takes the
  // first press, frame 1 its release, frames 2 and 3 the second tap, and frame 4 finds the queue
  // empty.
  const Frame expected[] = {
      {true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}, {false, false, false}};
  for (int i = 0; i < 5; ++i) ExpectFrame(in, expected[i], i);
}

TEST(InputTest, MovesBeforeTheNextEdgeApplyInTheSameFrame) {
  Input in;
  in.PushMouseDown({0, 0});
  in.PushMouseMove({5, 0});
  in.PushMouseMove({9, 0});
  in.PushMouseUp({9, 0});
  in.BeginFrame();
  EXPECT_EQ(in.PointerPosition(), Vec2(9, 0));
  EXPECT_TRUE(in.GetPointerDown());
}

TEST(InputTest, FirstTouchIsThePrimaryPointerAndPhasesAdvance) {
  Input in;
  in.PushTouchDown(3, {100, 100});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, ETouchPhase::Began);
  EXPECT_TRUE(in.GetPointerDown());

  in.PushTouchDown(4, {300, 300});
  in.PushTouchMove(3, {110, 90});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, ETouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(10, -10));
  EXPECT_EQ(in.GetTouch(1).phase, ETouchPhase::Began);
  EXPECT_EQ(in.PointerPosition(), Vec2(110, 90));

  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, ETouchPhase::Stationary);
  in.PushTouchUp(3, {110, 90});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, ETouchPhase::Ended);
  EXPECT_TRUE(in.GetPointerUp());
  // An ended touch is still listed in the frame that reports Ended and leaves on the next one, so
  // the one touch left is finger 4.
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 1);
  EXPECT_FALSE(in.GetPointer());  // the second finger does not become primary
}

TEST(InputTest, WithMultiTouchOffOnlyTheFirstTouchExists) {
  Input in;
  in.multiTouchEnabled = false;
  in.PushTouchDown(0, {1, 1});
  in.PushTouchDown(1, {2, 2});
  in.BeginFrame();
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 1);
}

}  // namespace

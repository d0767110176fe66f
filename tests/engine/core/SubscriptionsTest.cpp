/*
 * Connects a Stage to the events of a Tool through Subscriptions and checks that Clear removes
 * just those handlers, also when the tool is already destroyed. Both types derive from Tracked,
 * and Listen receives the tool next to its event.
 */
#include "engine/core/Subscriptions.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Tracked.h"

namespace {

struct Tool : engine::Tracked {
  engine::Event<> onTouch;
  engine::Event<int> onMove;
};

struct Stage : engine::Tracked {
  int touches = 0;
  int moved = 0;
  engine::Subscriptions toolEvents;
  void OnTouch() { ++touches; }
  void OnMove(int by) { moved += by; }
};

TEST(SubscriptionsTest, ClearTakesBackEveryHandlerItAdded) {
  Tool tool;
  Stage stage;
  stage.toolEvents.Listen(tool, tool.onTouch, &stage, &Stage::OnTouch);
  stage.toolEvents.Listen(tool, tool.onMove, &stage, &Stage::OnMove);
  // Added directly to the event, so Clear does not know it; it is the one handler counted at the
  // end.
  tool.onTouch.Add([] {});  // someone else's handler stays
  tool.onTouch();
  tool.onMove(3);
  stage.toolEvents.Clear();
  tool.onTouch();
  tool.onMove(3);
  EXPECT_EQ(stage.touches, 1);
  EXPECT_EQ(stage.moved, 3);
  EXPECT_TRUE(stage.toolEvents.Empty());
  EXPECT_EQ(tool.onTouch.HandlerCount(), 1u);
  EXPECT_EQ(tool.onMove.HandlerCount(), 0u);
}

TEST(SubscriptionsTest, AToolGoneFirstIsSkippedAndACopyListensToNothing) {
  Stage stage;
  {
    auto tool = std::make_unique<Tool>();
    stage.toolEvents.Listen(*tool, tool->onTouch, &stage, &Stage::OnTouch);
  }
  stage.toolEvents.Clear();  // must not touch the dead tool's event (the sanitizer run sees it)
  Tool tool;
  stage.toolEvents.Listen(tool, tool.onTouch, &stage, &Stage::OnTouch);
  // If the copy shared the subscriptions, its Clear would disconnect the original stage and the
  // touch below would not be counted.
  Stage copy = stage;
  EXPECT_TRUE(copy.toolEvents.Empty());
  copy.toolEvents.Clear();
  tool.onTouch();
  EXPECT_EQ(stage.touches, 1);
}

}  // namespace

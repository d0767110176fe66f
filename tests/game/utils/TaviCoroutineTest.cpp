/*
 * Checks how the shared coroutine runner hands out its single instance, times callbacks and drops
 * them. The fixture gives each test a new world; a test queues work on the runner, steps the world
 * by whole frames and compares the strings that the callbacks pushed into a list. Queuing comes
 * before stepping, because a callback runs while the world steps, even for a delay of zero.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/utils/TaviCoroutine.h"

using Helpers::CoroutineUtils::TaviCoroutine;
using namespace std::chrono_literals;

namespace {

// Calls the runner from inside a frame, as game code does.
class FrameCaller : public engine::Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The slot is emptied before the call, so the callback runs in one frame only and could set a
    // new onUpdate without having it wiped afterwards.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

class TaviCoroutineTest : public ::testing::Test {
 protected:
  // An eighth of a second is exact in binary, so frame times add up without rounding: two frames
  // make exactly 0.25 s.
  TaviCoroutineTest() { world->fixedDelta = 0.125f; }
  void Step(int frames = 1) { world->Run(frames); }

  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::vector<std::string> calls;
};

TEST_F(TaviCoroutineTest, TheRunnerIsCreatedOnceOnFirstUse) {
  EXPECT_EQ(world->Find("CreaCoroutine"), nullptr);
  TaviCoroutine& runner = TaviCoroutine::Instance();
  EXPECT_EQ(&runner.gameObject, world->Find("CreaCoroutine"));
  EXPECT_EQ(&TaviCoroutine::Instance(), &runner);
  EXPECT_EQ(world->FindObjectsOfType<TaviCoroutine>().size(), 1u);
}

TEST_F(TaviCoroutineTest, ARunnerAlreadyInTheSceneIsUsed) {
  TaviCoroutine& placed = world->CreateObject("Runner").AddComponent<TaviCoroutine>();
  EXPECT_EQ(&TaviCoroutine::Instance(), &placed);
  // The placed object has another name, so finding no CreaCoroutine shows that no second runner
  // was made.
  EXPECT_EQ(world->Find("CreaCoroutine"), nullptr);
}

TEST_F(TaviCoroutineTest, TheRunnerAndItsTimersSurviveASceneReload) {
  TaviCoroutine& runner = TaviCoroutine::Instance();
  runner.Timer(0.5s, [&] { calls.push_back("fired"); });
  world->ReloadScene();
  EXPECT_EQ(&TaviCoroutine::Instance(), &runner);
  Step(4);
  EXPECT_EQ(calls, std::vector<std::string>{"fired"});
}

TEST_F(TaviCoroutineTest, ATimerCallsBackOnceItsTimeHasPassed) {
  TaviCoroutine::Instance().Timer(std::chrono::milliseconds(250), [&] { calls.push_back("fired"); });
  Step(1);
  EXPECT_TRUE(calls.empty());
  Step(1);  // 0.25 s
  EXPECT_EQ(calls, std::vector<std::string>{"fired"});
  // Eight more frames are another full second, enough for a repeating 0.25 s timer to show itself.
  Step(8);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TaviCoroutineTest, ATimerRunsInScaledTime) {
  world->time.timeScale = 0.5f;
  TaviCoroutine::Instance().Timer(0.25s, [&] { calls.push_back("fired"); });
  // Half speed makes each frame worth 0.0625 s: three give 0.1875 s, and the fourth reaches 0.25
  // s.
  Step(3);
  EXPECT_TRUE(calls.empty());
  Step(1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TaviCoroutineTest, AZeroTimerCallsBackOnTheNextFrameNotAtOnce) {
  TaviCoroutine::Instance().Timer(0s, [&] { calls.push_back("fired"); });
  EXPECT_TRUE(calls.empty());
  Step(1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TaviCoroutineTest, ATimerWithoutACallbackJustEnds) {
  const engine::RoutineHandle handle = TaviCoroutine::Instance().Timer(0s, nullptr);
  Step(1);
  EXPECT_FALSE(world->Routines().IsRunning(handle));
}

TEST_F(TaviCoroutineTest, WaitForFrameCallsBackAtTheEndOfTheCurrentFrame) {
  TaviCoroutine& runner = TaviCoroutine::Instance();
  FrameCaller& caller = world->CreateObject("Caller").AddComponent<FrameCaller>();
  Step(1);  // the caller starts
  long frameAsked = -1;
  long frameCalled = -1;
  caller.onUpdate = [&] {
    frameAsked = world->time.frameCount;
    runner.WaitForFrame([&] { frameCalled = world->time.frameCount; });
    EXPECT_EQ(frameCalled, -1) << "not at once";
  };
  Step(1);
  EXPECT_EQ(frameCalled, frameAsked);
}

TEST_F(TaviCoroutineTest, AStoppedTimerNeverCallsBack) {
  TaviCoroutine& runner = TaviCoroutine::Instance();
  const engine::RoutineHandle handle = runner.Timer(0.25s, [&] { calls.push_back("stopped"); });
  runner.Timer(0.25s, [&] { calls.push_back("kept"); });
  runner.StopTimer(handle);
  // Four frames cover 0.5 s, twice the delay, so a timer still alive would have fired. The kept
  // twin shows that only the given handle was cancelled.
  Step(4);
  EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

TEST_F(TaviCoroutineTest, StoppingAFinishedOrEmptyHandleDoesNothing) {
  TaviCoroutine& runner = TaviCoroutine::Instance();
  const engine::RoutineHandle finished = runner.Timer(0s, [&] { calls.push_back("first"); });
  Step(1);
  runner.StopTimer(finished);
  runner.StopTimer(engine::RoutineHandle{});
  runner.Timer(0s, [&] { calls.push_back("second"); });
  Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TaviCoroutineTest, CoroutineRunsAnyRoutineOnTheRunner) {
  struct Script {
    // A coroutine copies its parameters into its own frame, so the pointer stays valid across the
    // wait. Captures of a lambda would stay in the closure object and could dangle once that is
    // gone.
    static engine::Routine Run(std::vector<std::string>* out) {
      out->push_back("begin");
      co_await engine::WaitSeconds{0.25f};
      out->push_back("end");
    }
  };
  TaviCoroutine::Instance().Coroutine(Script::Run(&calls));
  EXPECT_EQ(calls, std::vector<std::string>{"begin"});
  Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TaviCoroutineTest, DestroyingTheRunnerDropsItsPendingCallbacks) {
  TaviCoroutine& runner = TaviCoroutine::Instance();
  runner.Timer(0.25s, [&] { calls.push_back("dropped"); });
  world->DestroyImmediate(runner.gameObject);
  Step(4);
  EXPECT_TRUE(calls.empty());
  TaviCoroutine& next = TaviCoroutine::Instance();
  next.Timer(0s, [&] { calls.push_back("new runner"); });
  Step(1);
  EXPECT_EQ(calls, std::vector<std::string>{"new runner"});
}

TEST_F(TaviCoroutineTest, EachWorldBuiltAfterAnotherGetsItsOwnRunner) {
  TaviCoroutine::Instance();
  // The old world has to go first: assigning the new one directly would build it while the old one
  // still exists.
  world.reset();
  world = std::make_unique<engine::World>();
  TaviCoroutine& runner = TaviCoroutine::Instance();
  EXPECT_EQ(&runner.GetWorld(), world.get());
}

}  // namespace

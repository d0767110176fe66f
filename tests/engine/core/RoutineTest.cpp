/*
 * Starts coroutines on a component, advances a World in fixed steps of 0.1 s and checks in which
 * frame each one resumes or whether it was stopped. The routines of Runner write a word to its
 * log, mostly with the frame number, which shows the timing. StartRoutine runs the body up to its
 * first wait at once; World frames do the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

class Runner : public Component {
 public:
  std::vector<std::string> log;
  Routine Waits(float seconds) {
    log.push_back("begin@" + std::to_string(GetWorld().time.frameCount));
    co_await WaitSeconds{seconds};
    log.push_back("end@" + std::to_string(GetWorld().time.frameCount));
  }
  Routine Frames() {
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(GetWorld().time.frameCount));
    co_await EndOfFrame{};
    log.push_back("eof@" + std::to_string(GetWorld().time.frameCount));
  }
  Routine Real(float seconds) {
    co_await WaitRealSeconds{seconds};
    log.push_back("real@" + std::to_string(GetWorld().time.frameCount));
  }
  Routine Inner() {
    co_await WaitSeconds{0.1f};
    log.push_back("inner");
  }
  Routine Outer() {
    // Awaiting another routine suspends this one until the inner one has finished, so "outer" is
    // written after "inner".
    co_await Inner();
    log.push_back("outer");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so world must stay above the two
  // references that are made from it.
  RoutineTest() : object(world.CreateObject("runner")), runner(object.AddComponent<Runner>()) {
    world.fixedDelta = 0.1f;
  }
  World world;
  SceneObject& object;
  Runner& runner;
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, WaitsRunUntilTheFirstSuspensionAtOnce) {
  runner.StartRoutine(runner.Waits(0.25f));
  EXPECT_EQ(runner.log, (Lines{"begin@0"}));
  // Two steps make 0.2 s, still short of 0.25, so the routine resumes in the third frame.
  world.Run(2);
  EXPECT_EQ(runner.log.size(), 1u);
  world.Run(1);  // 0.3 s
  EXPECT_EQ(runner.log, (Lines{"begin@0", "end@3"}));
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrame) {
  world.Step();
  // A wait of zero still suspends: the end is logged in frame 2, not within StartRoutine.
  runner.StartRoutine(runner.Waits(0.0f));
  EXPECT_EQ(runner.log.size(), 1u);
  world.Step();
  EXPECT_EQ(runner.log, (Lines{"begin@1", "end@2"}));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
  world.Step();
  runner.StartRoutine(runner.Frames());
  // The end of the frame is reached in the same step that resumed NextFrame, so both lines carry
  // frame 2.
  world.Step();
  EXPECT_EQ(runner.log, (Lines{"next@2", "eof@2"}));
}

TEST_F(RoutineTest, RealWaitsIgnoreTheTimeScale) {
  // A scale of 0 stops game time, so the scaled wait never ends, while the real one is over after
  // two steps of 0.1 s.
  world.time.timeScale = 0.0f;
  runner.StartRoutine(runner.Real(0.2f));
  runner.StartRoutine(runner.Waits(0.2f));
  world.Run(3);
  EXPECT_EQ(runner.log, (Lines{"begin@0", "real@2"}));
}

TEST_F(RoutineTest, StopByHandleIsSafeOnFinishedAndEmptyHandles) {
  RoutineHandle h = runner.StartRoutine(runner.Waits(0.2f));
  EXPECT_TRUE(world.Routines().IsRunning(h));
  runner.StopRoutine(h);
  world.Run(5);
  EXPECT_EQ(runner.log, (Lines{"begin@0"}));
  runner.StopRoutine(h);
  runner.StopRoutine(RoutineHandle{});
  RoutineHandle done = runner.StartRoutine(runner.Waits(0.0f));
  world.Run(2);
  runner.StopRoutine(done);
  EXPECT_FALSE(world.Routines().IsRunning(done));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndInactiveObjectsStartNone) {
  runner.StartRoutine(runner.Waits(0.2f));
  object.SetActive(false);
  // Activating the object again does not revive the routine that deactivation stopped.
  object.SetActive(true);
  world.Run(5);
  EXPECT_EQ(runner.log, (Lines{"begin@0"}));
  object.SetActive(false);
  // On an inactive object the returned handle is empty and tests false.
  EXPECT_FALSE(runner.StartRoutine(runner.Waits(0.1f)));
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
  runner.StartRoutine(runner.Waits(0.2f));
  world.Destroy(object);
  world.Run(5);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItToFinish) {
  runner.StartRoutine(runner.Outer());
  world.Run(3);
  EXPECT_EQ(runner.log, (Lines{"inner", "outer"}));
}

}  // namespace

/*
 * Drives tweens over plain floats in quarter-second frames and compares values, handle states and
 * a log of callbacks with numbers worked out by hand. A tween is configured by chaining calls on
 * its handle, and its value then moves as the shared world runs; From, Restart, Complete and a
 * completing Kill write the value without waiting for a frame. Each run continues from the one
 * before, so expected values depend on all frames run so far in the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenWorld.h"
#include "engine/core/Log.h"

namespace {

// Counts add up: {1, x} then {2, y} checks x after one frame and y after three.
struct Frame {
  int frames;  // run this many quarter-second frames, then expect
  float value;
};

// The value comes in by reference because the tween writes to the caller's float while the world
// runs; a copy would stay at its starting number.
void ExpectFrames(World& world, const float& value, const std::vector<Frame>& frames) {
  for (const Frame& f : frames) {
    world.Run(f.frames);
    // All rows fail on the same source line, so the trace tells them apart by world time.
    SCOPED_TRACE("at " + std::to_string(world.time.time) + " s");
    EXPECT_NEAR(value, f.value, 1e-5f);
  }
}

using TweenTest = TweenWorld;

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
  DoValue<float>([this] { return a; }, [this](float v) { a = v; }, 1.0f, 1.0f);
  // Half way, out-quad gives 1 - (1 - 0.5)² = 0.75, where a linear tween would give 0.5.
  world.Run(2);
  EXPECT_FLOAT_EQ(a, 0.75f);
}

TEST_F(TweenTest, PlaysAtOnceButFirstMovesAtTheNextTweenUpdate) {
  const auto tween = Linear(a, 1.0f, 1.0f);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_EQ(a, 0.0f);
  ExpectFrames(world, a, {{1, 0.25f}, {1, 0.5f}, {2, 1.0f}});
  EXPECT_FALSE(tween.IsActive());
}

class Starter : public Component {
 public:
  float value = 0.0f;
  void Update() override {
    // Starting in the second frame, the last one the test runs, leaves room for a single step. The
    // check also keeps later frames from starting more tweens.
    if (GetWorld().time.frameCount == 2)
      DoValue<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).SetEase(EEase::Linear);
  }
};

TEST_F(TweenTest, ATweenMadeInUpdateMovesInTheSameFrame) {
  Starter& starter = box.AddComponent<Starter>();
  world.Run(2);
  EXPECT_FLOAT_EQ(starter.value, 0.25f);
}

TEST_F(TweenTest, ATweenMadeDuringTheTweenUpdateWaitsForTheNextOne) {
  // A duration of one frame makes the first tween complete inside the update, so its callback adds
  // the second while tweens are being stepped.
  Linear(a, 1.0f, 0.25f).OnComplete([this] { Linear(b, 1.0f, 1.0f); });
  world.Run(1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  world.Run(1);
  EXPECT_FLOAT_EQ(b, 0.25f);
}

// Yoyo twice: the first loop ends on the end value and the second on the start value, exactly.
TEST_F(TweenTest, EveryEasingLandsExactlyOnTheStartAndTheEnd) {
  // Covers the values from 0 up to InOutBounce; an easing numbered after it would go untested.
  for (int e = 0; e <= static_cast<int>(EEase::InOutBounce); ++e) {
    SCOPED_TRACE("ease " + std::to_string(e));
    a = 2.0f;
    DoValue<float>([this] { return a; }, [this](float v) { a = v; }, 6.0f, 0.5f)
        .SetEase(static_cast<EEase>(e))
        .SetLoops(2, ELoopType::Yoyo);
    // Each 0.5 s loop takes two frames, so both checks fall on a loop end. They compare exactly
    // because an easing's rounding must not show there.
    world.Run(2);
    EXPECT_EQ(a, 6.0f);
    world.Run(2);
    EXPECT_EQ(a, 2.0f);
  }
}

TEST_F(TweenTest, DelayComesBeforeTheFirstLoopOnly) {
  Linear(a, 1.0f, 1.0f).SetDelay(0.5f).SetLoops(2);
  // The delay takes two frames. Frame 6 ends the first loop and already shows the restart value 0;
  // frame 7 shows 0.25, where a repeated delay would still show 0.
  ExpectFrames(world, a, {{1, 0.0f}, {2, 0.25f}, {3, 0.0f}, {1, 0.25f}, {3, 1.0f}});
  EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Linear(a, 10.0f, 1.0f).SetDelay(0.5f);
  world.Run(1);
  a = 6.0f;  // moved while the tween waits
  // The delay ends on frame 2 with the start read as 6, so half way is 8; a start read at creation
  // would give 5.
  ExpectFrames(world, a, {{1, 6.0f}, {2, 8.0f}, {2, 10.0f}});
}

TEST_F(TweenTest, FromJumpsAtOnceAndEveryLoopRestartsFromIt) {
  Linear(a, 1.0f, 1.0f).From(5.0f).SetDelay(0.5f).SetLoops(2);
  EXPECT_EQ(a, 5.0f);
  // After the two delay frames, 5 falls by 1 per frame: 4 on frame 3, back to 5 on frame 6 as the
  // loop restarts, then 3 and finally 1.
  ExpectFrames(world, a, {{2, 5.0f}, {1, 4.0f}, {3, 5.0f}, {2, 3.0f}, {2, 1.0f}});
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  a = 2.0f;
  Linear(a, 3.0f, 0.5f).SetRelative();
  world.Run(2);
  EXPECT_EQ(a, 5.0f);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
  Linear(a, 4.0f, 1.0f).SetLoops(3, ELoopType::Yoyo);
  // An odd number of loops finishes on the end value: up by frame 4, down by frame 8, up again by
  // frame 12.
  ExpectFrames(world, a, {{2, 2.0f}, {2, 4.0f}, {1, 3.0f}, {1, 2.0f}, {2, 0.0f}, {2, 2.0f}, {2, 4.0f}});
  EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenTest, IncrementalLoopsCarryOnFromTheLastEnd) {
  a = 1.0f;
  Linear(a, 2.0f, 1.0f).SetLoops(3, ELoopType::Incremental);
  // Each loop adds the first loop's distance, 2 - 1 = 1, giving 2, 3 and 4. The last four frames
  // show that nothing is written after the end.
  ExpectFrames(world, a, {{4, 2.0f}, {2, 2.5f}, {2, 3.0f}, {4, 4.0f}, {4, 4.0f}});
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  const auto tween = Linear(a, 1.0f, 1.0f).SetLoops(-1).OnComplete([&] { completed = true; });
  world.Run(400);  // 100 s
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_FALSE(completed);
  // 400 frames are exactly 100 loops, so counting starts again from 0.
  ExpectFrames(world, a, {{1, 0.25f}, {2, 0.75f}});
}

TEST_F(TweenTest, ZeroDurationWritesTheEndAtTheNextUpdate) {
  Lines expected = {"start", "update", "complete", "kill"};
  Linear(a, 3.0f, 0.0f)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  EXPECT_EQ(a, 0.0f);
  world.Run(1);
  EXPECT_EQ(a, 3.0f);
  EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, ZeroDurationWithEndlessLoopsStillCompletes) {
  // A loop of no length can't use up time, so an endless count has to finish in one update instead
  // of repeating forever.
  const auto tween = Linear(a, 3.0f, 0.0f).SetLoops(-1);
  world.Run(1);
  EXPECT_EQ(a, 3.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CallbacksComeInOrderStartUpdatesCompleteKill) {
  Linear(a, 1.0f, 0.5f)
      .SetDelay(0.5f)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  world.Run(1);
  EXPECT_TRUE(log.empty());  // no updates while waiting
  world.Run(1);
  EXPECT_EQ(log, (Lines{"start", "update"}));
  // Frame 2 ended the delay and already counted as an update. Frames 3 and 4 bring the other two,
  // completion falls on frame 4, and frame 5 adds nothing.
  world.Run(3);
  EXPECT_EQ(log, (Lines{"start", "update", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
  auto tween = Linear(a, 1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
  world.Run(2);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  world.Run(4);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(log, (Lines{"kill"}));
  tween.Kill();  // a second kill, and any call on a dead tween, does nothing
  tween.SetEase(EEase::InBack).Complete();
  EXPECT_EQ(log, (Lines{"kill"}));
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndFirst) {
  auto tween = Linear(a, 1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
  world.Run(1);
  tween.Kill(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(log, (Lines{"complete", "kill"}));
}

TEST_F(TweenTest, CompleteBeforeTheFirstUpdateReadsTheStartAndLandsOnTheEnd) {
  a = 2.0f;
  auto tween = Linear(a, 1.0f, 1.0f).SetRelative().SetDelay(1.0f).OnStart(Note("start")).OnComplete(Note("complete"));
  // Completing skips the delay but still reads the start, 2, so the relative end is 2 + 1 = 3, and
  // the start callback is still sent.
  tween.Complete();
  EXPECT_EQ(a, 3.0f);
  EXPECT_EQ(log, (Lines{"start", "complete"}));
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CompleteOnEndlessLoopsEndsTheCurrentLoop) {
  auto tween = Linear(a, 1.0f, 1.0f).SetLoops(-1, ELoopType::Incremental);
  world.Run(6);  // 1.5 s: the second loop
  // There is no last loop to jump to, so it ends the current one, which runs from 1 to 2.
  tween.Complete();
  EXPECT_EQ(a, 2.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, WithoutAutoKillACompleteTweenStaysAndRestarts) {
  auto tween = Linear(a, 1.0f, 0.5f).SetAutoKill(false).OnKill(Note("kill"));
  world.Run(3);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_TRUE(log.empty());
  // Restart writes the start value at once, before a frame runs.
  tween.Restart();
  EXPECT_EQ(a, 0.0f);
  ExpectFrames(world, a, {{1, 0.5f}, {2, 1.0f}});
  tween.Kill();
  EXPECT_EQ(log, (Lines{"kill"}));
}

TEST_F(TweenTest, PauseHoldsTheClockAndPlayGoesOn) {
  auto tween = Linear(a, 1.0f, 1.0f);
  world.Run(1);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_TRUE(tween.IsActive());
  ExpectFrames(world, a, {{3, 0.25f}});
  tween.Play();
  // The three paused frames don't count: the value goes on to 0.5 rather than jumping to the end.
  ExpectFrames(world, a, {{1, 0.5f}});
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  Linear(a, 1.0f, 1.0f);
  Linear(b, 1.0f, 1.0f).SetUpdate(true);
  world.time.timeScale = 0.0f;
  world.Run(2);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.5f);
  world.time.timeScale = 0.5f;
  // Two frames are 0.5 s unscaled but 0.25 s at half speed, so only b reaches its end.
  world.Run(2);
  EXPECT_EQ(a, 0.25f);
  EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenTest, AHandleIsSafeOnceItsTweenIsGone) {
  TweenHandle kept = Linear(a, 1.0f, 0.25f);
  world.Run(2);
  EXPECT_EQ(kept.Get(), nullptr);
  EXPECT_FALSE(kept.IsActive());
  EXPECT_FALSE(kept.IsPlaying());
  kept.SetLoops(3).Pause().Play().Restart().Kill(true);
  TweenHandle empty;
  empty.Complete();
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, KillingInsideACallbackStopsAtOnce) {
  auto other = Linear(b, 1.0f, 1.0f);
  // Declared before the tween exists so that the callback can capture it by reference and find the
  // handle assigned afterwards.
  TweenHandle self;
  self = Linear(a, 1.0f, 1.0f).OnUpdate([&] {
    self.Kill();
    other.Kill();
  });
  world.Run(2);
  EXPECT_EQ(a, 0.25f);
  EXPECT_EQ(b, 0.25f);  // already moved this frame before the kill
  EXPECT_EQ(Manager().ActiveCount(), 0);
}

}  // namespace

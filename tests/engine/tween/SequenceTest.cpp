/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline, and how loops,
 * nesting, killing and completing act on that timeline. Most tests build a sequence, step the
 * world and compare three floats with values worked out for given times. Callbacks write to a
 * shared log, which shows their order and number. The world advances 0.25 s a step here, so four
 * steps make one second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenWorld.h"
#include "engine/core/Log.h"

namespace {

// The values expected in the fixture's floats once the clock has reached the given time.
struct Sample {
  float time;  // seconds from the start
  float a, b, c;
};

class SequenceTest : public TweenWorld {
 protected:
  // Steps the world forward only, so samples must be in rising time order. A second call goes on
  // from where the last one stopped.
  void ExpectSamples(const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
      while (world.time.time < s.time) world.Step();
      SCOPED_TRACE("at " + std::to_string(world.time.time) + " s");
      EXPECT_NEAR(a, s.a, 1e-5f);
      EXPECT_NEAR(b, s.b, 1e-5f);
      EXPECT_NEAR(c, s.c, 1e-5f);
    }
  }
  std::function<void()> NoteTime(const std::string& what) {
    // The clock is read when the callback runs, not when it is made. Cutting to four characters
    // turns "0.250000" into "0.25".
    return [this, what] { log.push_back(what + "@" + std::to_string(world.time.time).substr(0, 4)); };
  }
};

TEST_F(SequenceTest, AppendPlaysOneAfterAnother) {
  b = 5.0f;
  NewSequence().Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 7.0f, 1.0f));
  // The second tween runs from 5 to 7 between 1 s and 2 s, so it is at 6 at 1.5 s.
  ExpectSamples({{0.5f, 0.5f, 5.0f, 0}, {1.0f, 1.0f, 5.0f, 0}, {1.5f, 1.0f, 6.0f, 0}, {2.0f, 1.0f, 7.0f, 0}});
  EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(SequenceTest, JoinStartsWithTheItemBeforeIt) {
  NewSequence()
      .Append(Linear(a, 1.0f, 1.0f))
      .Join(Linear(b, 1.0f, 0.5f))
      .Append(Linear(c, 1.0f, 1.0f))
      .Join(Linear(b, 3.0f, 0.5f));
  // The last Join starts with the second Append, at 1 s, so b goes from 1 to 3 by 1.5 s and is at
  // 2 at 1.25 s.
  ExpectSamples({{0.25f, 0.25f, 0.5f, 0}, {0.5f, 0.5f, 1.0f, 0}, {1.25f, 1.0f, 2.0f, 0.25f}, {2.0f, 1.0f, 3.0f, 1.0f}});
}

TEST_F(SequenceTest, InsertPlacesAtATimeAndIntervalsPushLaterItems) {
  NewSequence()
      .Append(Linear(a, 1.0f, 0.5f))
      .AppendInterval(0.5f)
      .Append(Linear(b, 1.0f, 0.5f))
      .Insert(0.25f, Linear(c, 1.0f, 0.5f));
  // The interval moves b's start to 0.5 + 0.5 = 1 s. The inserted tween runs from 0.25 s to 0.75 s
  // beside the others and is halfway at 0.5 s.
  ExpectSamples({{0.25f, 0.5f, 0, 0}, {0.5f, 1.0f, 0, 0.5f}, {1.0f, 1.0f, 0, 1.0f}, {1.25f, 1.0f, 0.5f, 1.0f}});
}

TEST_F(SequenceTest, CallbacksFireWhenTheirTimeIsReached) {
  NewSequence()
      .AppendCallback(NoteTime("first"))
      .Append(Linear(a, 1.0f, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback(NoteTime("appended"))
      .InsertCallback(0.25f, NoteTime("inserted"))
      .OnStart(NoteTime("start"))
      .OnComplete(NoteTime("complete"));
  world.Run(6);
  // Order follows the timeline, not the calls: "inserted" was added after "appended" but fires
  // first. A callback at time 0 waits for the first step, after OnStart.
  EXPECT_EQ(log, (Lines{"start@0.25", "first@0.25", "inserted@0.25", "appended@1.00", "complete@1.00"}));
}

TEST_F(SequenceTest, StartValuesAreReadWhenEachTweenStarts) {
  NewSequence().Append(Linear(a, 2.0f, 0.5f)).Append(Linear(a, 3.0f, 0.5f).SetRelative());
  // The relative tween starts from the 2 that the first one left, so it ends at 2 + 3 = 5 and
  // passes 3.5 halfway.
  ExpectSamples({{0.5f, 2.0f, 0, 0}, {0.75f, 3.5f, 0, 0}, {1.0f, 5.0f, 0, 0}});
}

TEST_F(SequenceTest, RestartLoopsRewindEveryTween) {
  NewSequence().Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f)).AppendCallback(Note("end")).SetLoops(2);
  // At 2.5 s the second pass is 0.5 s in: a is halfway again and b is back at 0, though its own
  // turn has not come yet.
  ExpectSamples({{1.75f, 1.0f, 0.75f, 0}, {2.5f, 0.5f, 0.0f, 0}, {4.0f, 1.0f, 1.0f, 0}});
  EXPECT_EQ(log, (Lines{"end", "end"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  NewSequence()
      .Append(Linear(a, 1.0f, 1.0f))
      .Append(Linear(b, 1.0f, 1.0f))
      .InsertCallback(1.0f, Note("middle"))
      .SetLoops(2, ELoopType::Yoyo);
  // The way back mirrors the way out: 2.5 s shows the state of 1.5 s, and 3.5 s that of 0.5 s. The
  // callback at 1 s is crossed in both directions, hence two entries.
  ExpectSamples({{1.5f, 1.0f, 0.5f, 0}, {2.5f, 1.0f, 0.5f, 0}, {3.5f, 0.5f, 0.0f, 0}, {4.0f, 0.0f, 0.0f, 0}});
  EXPECT_EQ(log, (Lines{"middle", "middle"}));
  EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(SequenceTest, SequencesNestAsItems) {
  SequenceHandle inner = NewSequence().Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f));
  bool done = false;
  NewSequence().Append(Linear(c, 1.0f, 1.0f)).Append(inner).OnComplete([&] { done = true; });
  // The inner sequence fills 1 s to 3 s of the outer one, so the outer completes only at 3 s.
  ExpectSamples({{0.5f, 0, 0, 0.5f}, {1.5f, 0.5f, 0, 1.0f}, {2.5f, 1.0f, 0.5f, 1.0f}});
  EXPECT_FALSE(done);
  ExpectSamples({{3.0f, 1.0f, 1.0f, 1.0f}});
  EXPECT_TRUE(done);
}

TEST_F(SequenceTest, ANestedSequenceLoopsInsideItsParent) {
  SequenceHandle inner = NewSequence().Append(Linear(a, 1.0f, 0.5f)).SetLoops(2, ELoopType::Yoyo);
  NewSequence().Append(inner).Append(Linear(b, 1.0f, 0.5f)).SetLoops(2);
  // Both inner loops take 1 s together, which makes one outer pass 1.5 s. At 1.75 s the second
  // pass is 0.25 s in, with b rewound to 0.
  ExpectSamples(
      {{0.5f, 1.0f, 0, 0}, {0.75f, 0.5f, 0, 0}, {1.25f, 0.0f, 0.5f, 0}, {1.75f, 0.5f, 0.0f, 0}, {3.0f, 0.0f, 1.0f, 0}});
}

TEST_F(SequenceTest, TweensInsideAreDrivenByTheSequenceOnly) {
  auto inner = Linear(a, 1.0f, 1.0f).SetLoops(-1).SetUpdate(true);
  NewSequence().Append(inner).OnComplete(Note("complete"));
  // Only the sequence counts as active; the tween was handed over to it.
  EXPECT_EQ(Manager().ActiveCount(), 1);
  // Neither call has an effect through the handle of a tween that is inside a sequence.
  inner.Pause().Kill();
  world.time.timeScale = 0.0f;  // the sequence's time mode counts, not the tween's
  world.Run(2);
  EXPECT_EQ(a, 0.0f);
  world.time.timeScale = 1.0f;
  world.Run(2);
  EXPECT_EQ(a, 0.5f);
  world.Run(2);  // an endless tween plays one loop inside a sequence
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(log, (Lines{"complete"}));
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ATweenJoinsOneSequenceOnly) {
  Log::StartCapture();
  auto tween = Linear(a, 1.0f, 1.0f);
  auto first = NewSequence().Append(tween);
  auto second = NewSequence().Append(tween);
  // Appending a sequence to itself is refused, like the second owner above; otherwise it would
  // contain itself.
  first.Append(first);
  Log::StopCapture();
  EXPECT_TRUE(Log::Contains("Tween not added to the sequence"));
  Log::ClearCaptured();
  world.Run(4);
  EXPECT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, KillingASequenceKillsWhatIsInside) {
  auto inner = Linear(a, 1.0f, 1.0f).OnKill(Note("inner kill"));
  auto sequence = NewSequence().Append(inner).OnKill(Note("kill"));
  world.Run(1);
  sequence.Kill();
  world.Run(2);
  EXPECT_EQ(a, 0.25f);
  EXPECT_FALSE(inner.IsActive());
  // The inner tween ends without its own OnKill; only the sequence reports.
  EXPECT_EQ(log, (Lines{"kill"}));
}

TEST_F(SequenceTest, CompletingASequenceRunsEverythingToTheEnd) {
  NewSequence()
      .Append(Linear(a, 1.0f, 1.0f))
      .AppendCallback(Note("callback"))
      .Append(Linear(b, 1.0f, 1.0f))
      .OnComplete(Note("complete"))
      .Complete();
  // No step has run: Complete plays the whole timeline at once, including the callback between the
  // tweens.
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(log, (Lines{"callback", "complete"}));
}

}  // namespace

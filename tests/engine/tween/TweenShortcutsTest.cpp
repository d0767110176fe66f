/*
 * Checks the helpers that start tweens on a transform or on a value behind a getter and setter,
 * and what becomes of those tweens when their target dies or is searched for. Tests start a tween,
 * step the world by 0.25 s a step unless they change it, and compare the target with the expected
 * state. Linear easing is set where a halfway value is checked; end values do not depend on the
 * curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenWorld.h"

namespace {

void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Compares the angle between two rotations, because one rotation has many Euler forms: y 350 and y
// -10 are the same.
void ExpectRotation(Quat actual, Vec3 expectedEuler) { EXPECT_LT(Angle(actual, Euler(expectedEuler)), 0.01f); }

using TweenShortcutsTest = TweenWorld;

TEST_F(TweenShortcutsTest, MovesInWorldAndLocalSpace) {
  SceneObject& child = world.CreateObject("child", &box);
  t.SetPosition(Vec3(10, 0, 0));
  child.transform.SetLocalPosition(Vec3(1, 0, 0));
  DoMove(t, Vec3(10, 4, 0), 1.0f).SetEase(EEase::Linear);
  DoLocalMove(child.transform, Vec3(1, 0, 2), 1.0f).SetEase(EEase::Linear);
  world.Run(2);
  ExpectVec(t.Position(), Vec3(10, 2, 0));
  ExpectVec(child.transform.LocalPosition(), Vec3(1, 0, 1));
  // The child's world place combines both tweens: (10, 2, 0) plus its local (1, 0, 1) gives (11,
  // 2, 1).
  ExpectVec(child.transform.Position(), Vec3(11, 2, 1));
}

TEST_F(TweenShortcutsTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
  struct Case {
    const char* name;
    ValueTweenHandle<float> (*move)(Transform&, float, float);
    bool local;
    Vec3 expected;
  };
  const std::vector<Case> cases = {
      {"x", &DoMoveX, false, Vec3(4, 1, 1)},           {"y", &DoMoveY, false, Vec3(1, 4, 1)},
      {"z", &DoMoveZ, false, Vec3(1, 1, 4)},           {"local x", &DoLocalMoveX, true, Vec3(4, 1, 1)},
      {"local y", &DoLocalMoveY, true, Vec3(1, 4, 1)}, {"local z", &DoLocalMoveZ, true, Vec3(1, 1, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts off zero on all axes, so a helper that cleared the axes it does not own would be
    // caught.
    t.SetLocalPosition(Vec3(1, 1, 1));
    c.move(t, 4.0f, 0.5f);
    world.Run(2);
    ExpectVec(c.local ? t.LocalPosition() : t.Position(), c.expected);
  }
  // Two single-axis tweens at once: if either wrote a whole position taken at its start, it would
  // undo the other's axis.
  t.SetPosition(Vec3(0.0f));
  DoMoveX(t, 2.0f, 0.5f);
  DoMoveY(t, 3.0f, 0.5f);
  world.Run(2);
  ExpectVec(t.Position(), Vec3(2, 3, 0));
}

TEST_F(TweenShortcutsTest, EulerRotationTakesTheShorterWayRound) {
  struct Case {
    Vec3 from, to, quarter, half;
  };
  // From 350 to 10 is 20 degrees through 0, so a quarter is 355 and half is 0, not the 180 that
  // plain interpolation of the numbers would give. From 340 to 20 is 40 degrees, with 350 at a
  // quarter.
  const std::vector<Case> cases = {
      {Vec3(0, 350, 0), Vec3(0, 10, 0), Vec3(0, 355, 0), Vec3(0, 0, 0)},
      {Vec3(0, 10, 0), Vec3(0, 350, 0), Vec3(0, 5, 0), Vec3(0, 0, 0)},
      {Vec3(0, 0, 340), Vec3(0, 0, 20), Vec3(0, 0, 350), Vec3(0, 0, 0)},
      {Vec3(0, 90, 0), Vec3(0, 450, 0), Vec3(0, 90, 0), Vec3(0, 90, 0)},  // the same angle: no turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from y " + std::to_string(c.from.y) + " z " + std::to_string(c.from.z));
    t.SetLocalEulerAngles(c.from);
    DoLocalRotate(t, c.to, 1.0f).SetEase(EEase::Linear);
    world.Run(1);
    ExpectRotation(t.LocalRotation(), c.quarter);
    world.Run(1);
    ExpectRotation(t.LocalRotation(), c.half);
    world.Run(2);
    ExpectRotation(t.LocalRotation(), c.to);
  }
}

TEST_F(TweenShortcutsTest, RelativeEulerRotationTurnsAllTheWay) {
  // As an absolute angle 360 equals 0 and would mean no turn; as a relative one it is a full turn,
  // at 180 after 0.5 s and 270 after 0.75 s.
  DoRotate(t, Vec3(0, 360, 0), 1.0f).SetRelative().SetEase(EEase::Linear);
  world.Run(2);
  ExpectRotation(t.Rotation(), Vec3(0, 180, 0));
  world.Run(1);
  ExpectRotation(t.Rotation(), Vec3(0, 270, 0));
}

TEST_F(TweenShortcutsTest, QuaternionRotationSlerps) {
  SceneObject& child = world.CreateObject("child", &box);
  t.SetRotation(Euler(0, 90, 0));
  DoRotateQuaternion(t, Euler(0, 170, 0), 1.0f).SetEase(EEase::Linear);
  DoLocalRotateQuaternion(child.transform, Euler(60, 0, 0), 1.0f).SetEase(EEase::Linear);
  world.Run(2);
  // Halfway from 90 to 170 is 130. The child's local turn is checked apart from its parent's.
  ExpectRotation(t.Rotation(), Vec3(0, 130, 0));
  ExpectRotation(child.transform.LocalRotation(), Vec3(30, 0, 0));
  world.Run(2);
  ExpectRotation(t.Rotation(), Vec3(0, 170, 0));
}

TEST_F(TweenShortcutsTest, ScalesByVectorOrUniformly) {
  DoScale(t, Vec3(3, 1, 1), 0.5f);
  world.Run(2);
  ExpectVec(t.LocalScale(), Vec3(3, 1, 1));
  // A single number sets all three axes, whatever the uneven scale left by the tween before.
  DoScale(t, 2.0f, 0.5f);
  world.Run(2);
  ExpectVec(t.LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TweenShortcutsTest, PunchesAndShakesEndWhereTheyBegan) {
  struct Case {
    const char* name;
    std::function<TweenHandle()> start;
    std::function<Vec3()> read;
  };
  // The tweens are wrapped as TweenHandle so that one table can hold them, each with a reader for
  // the property it moves.
  const std::vector<Case> cases = {
      {"punch position", [this] { return TweenHandle(DoPunchPosition(t, Vec3(0, 1, 0), 1.0f)); },
       [this] { return t.LocalPosition(); }},
      {"punch scale", [this] { return TweenHandle(DoPunchScale(t, Vec3(0.5f), 1.0f)); },
       [this] { return t.LocalScale(); }},
      {"shake position", [this] { return TweenHandle(DoShakePosition(t, Vec3(0.5f), 1.0f)); },
       [this] { return t.LocalPosition(); }},
      {"shake rotation", [this] { return TweenHandle(DoShakeRotation(t, Vec3(0, 0, 20), 1.0f)); },
       [this] { return t.LocalEulerAngles(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nonzero start values tell a return to the start from a return to zero.
    t.SetLocalPosition(Vec3(2, 3, 4));
    t.SetLocalScale(Vec3(1.0f));
    t.SetLocalEulerAngles(Vec3(0, 30, 0));
    const Vec3 before = c.read();
    c.start();
    float farthest = 0.0f;
    for (int i = 0; i < 3; ++i) {
      world.Run(1);
      // Keeps the largest of three samples, since a swinging value may be close to its start at
      // any one of them. Without this, a tween that did nothing would pass.
      farthest = std::max(farthest, glm::length(c.read() - before));
    }
    EXPECT_GT(farthest, 1e-3f);
    world.Run(1);
    ExpectVec(c.read(), before);
  }
}

TEST_F(TweenShortcutsTest, APunchWithoutElasticityNeverSwingsPastTheStart) {
  // 1/64 is exact in binary, so 64 steps add up to exactly the 1 s of the punch, and the fine
  // steps would show a brief swing below the start.
  world.fixedDelta = 1.0f / 64.0f;
  DoPunchPosition(t, Vec3(0, 1, 0), 1.0f, 10, 0.0f);
  float highest = 0.0f;
  for (int i = 0; i < 64; ++i) {
    world.Run(1);
    EXPECT_GE(t.LocalPosition().y, -1e-6f);
    highest = std::max(highest, t.LocalPosition().y);
  }
  EXPECT_GT(highest, 0.8f);
  // The punch vector has length 1, which bounds the swing.
  EXPECT_LE(highest, 1.0f);
}

TEST_F(TweenShortcutsTest, ADestroyedTargetKillsItsTweenSilently) {
  SceneObject& doomed = world.CreateObject("doomed");
  auto tween = DoMove(doomed.transform, Vec3(5, 0, 0), 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
  world.Run(1);
  // Destroy takes effect at the end of a frame, unlike the DestroyImmediate used in other tests,
  // so the tween ends one step later.
  world.Destroy(doomed);
  world.Run(1);  // still alive until the end of this frame, so still moved
  EXPECT_TRUE(tween.IsActive());
  world.Run(1);
  EXPECT_FALSE(tween.IsActive());
  // Neither OnComplete nor OnKill runs when the target has gone.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenShortcutsTest, ATargetDestroyedByItsOwnCallbackIsNotWrittenAgain) {
  SceneObject& doomed = world.CreateObject("doomed");
  // The target dies after the step has begun but before the tween writes to it, so the target must
  // be checked again after the callback.
  auto tween = DoMove(doomed.transform, Vec3(5, 0, 0), 1.0f).OnStart([&] { world.DestroyImmediate(doomed); });
  world.Run(1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenShortcutsTest, ADestroyedTargetInsideASequenceIsSkipped) {
  SceneObject& doomed = world.CreateObject("doomed");
  NewSequence().Append(DoMoveX(doomed.transform, 5.0f, 0.5f)).Append(Linear(a, 1.0f, 0.5f)).OnComplete(Note("done"));
  world.DestroyImmediate(doomed);
  // Four steps cover both half-second items. The dead move neither stops the sequence nor holds
  // back its completion.
  world.Run(4);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(log, (Lines{"done"}));
}

class Fader : public Component {
 public:
  float alpha = 1.0f;
};

// Not a component, so its lifetime cannot be followed by itself; TweenTarget pairs it with a
// component that owns it.
struct PlainMaterial {
  float alpha = 1.0f;
};

TEST_F(TweenShortcutsTest, KillTweensOfFindsEveryTweenOfTheTarget) {
  SceneObject& other = world.CreateObject("other");
  Fader& fader = box.AddComponent<Fader>();
  PlainMaterial material;
  DoMoveX(t, 4.0f, 1.0f);
  DoScale(t, 2.0f, 1.0f);
  NewSequence().Append(DoMoveY(t, 3.0f, 1.0f)).Append(DoMoveY(other.transform, 3.0f, 1.0f));
  DoMoveX(other.transform, 4.0f, 1.0f);
  // The target is given through a base pointer but looked up below as a Fader, and both must count
  // as the same object.
  Component* asComponent = &fader;
  TweenTo<float>(
      asComponent, [&] { return fader.alpha; }, [&](float v) { fader.alpha = v; }, 0.0f, 1.0f);
  TweenTo<float>(
      TweenTarget(material, fader), [&] { return material.alpha; }, [&](float v) { material.alpha = v; }, 0.0f, 1.0f);
  world.Run(1);

  // The three are the x move, the scale and the y move inside the sequence; the sequence's other
  // tween belongs to another target.
  EXPECT_EQ(KillTweensOf(t, true), 3);
  EXPECT_EQ(t.Position().x, 4.0f);  // completed, as asked; the one in the sequence just stops
  ExpectVec(t.LocalScale(), Vec3(2.0f));
  // One, not two: the material's tween has the fader as owner, not as target.
  EXPECT_EQ(KillTweensOf(fader), 1);
  EXPECT_EQ(KillTweensOf(material), 1);
  // Killed tweens are no longer found, so a second call is harmless and returns 0.
  EXPECT_EQ(KillTweensOf(t), 0);
  const float alpha = fader.alpha;
  world.Run(4);
  EXPECT_EQ(fader.alpha, alpha);
  // Both fades went from 1 to 0 for the same single step before they were killed, so they stopped
  // at the same value.
  EXPECT_EQ(material.alpha, alpha);
  EXPECT_EQ(other.transform.Position().x, 4.0f);
  EXPECT_GT(other.transform.Position().y, 0.0f);  // the sequence carries on without the killed tween
}

TEST_F(TweenShortcutsTest, ATweenToAPlainObjectDiesWithItsOwner) {
  SceneObject& owner = world.CreateObject("owner");
  Fader& fader = owner.AddComponent<Fader>();
  PlainMaterial material;
  auto tween = TweenTo(
      TweenTarget(material, fader), [&] { return material.alpha; }, [&](float v) { material.alpha = v; }, 0.0f, 1.0f);
  world.Run(1);
  world.DestroyImmediate(owner);
  world.Run(1);
  EXPECT_FALSE(tween.IsActive());
  // The fade stopped partway: losing the owner kills the tween and does not complete it.
  EXPECT_GT(material.alpha, 0.0f);
}

TEST_F(TweenShortcutsTest, ValuesOfEveryKind) {
  Vec2 offset(0.0f);
  Color colour(1, 1, 1, 1);
  Vec3 v3(0.0f);
  // The getter supplies the start value and the setter receives each new one. The locals are
  // captured by reference, so the tweens must end before they go out of scope; two steps finish
  // them.
  DoValue<Vec2>([&] { return offset; }, [&](Vec2 v) { offset = v; }, Vec2(1, 2), 0.5f);
  DoValue<Color>([&] { return colour; }, [&](Color v) { colour = v; }, Color(1, 0, 0, 0.5f), 0.5f);
  DoValue<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(1, 2, 3), 0.5f);
  world.Run(2);
  EXPECT_EQ(offset, Vec2(1, 2));
  EXPECT_EQ(colour, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(v3, Vec3(1, 2, 3));
}

}  // namespace

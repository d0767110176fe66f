/*
 * Checks clocks against times the test chooses: first the plain conversion from seconds of the day
 * to hand angles, then two clock components that turn real scene objects. The fixture's `now`
 * reaches each clock through its timeSource, so a test moves time by assigning `now` and stepping
 * the world. Hands are read back from their rotation, which loses whole turns, so only the
 * conversion test can see unreduced angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "game/character/Clock3D.h"
#include "game/character/PendulumClock.h"

using namespace Orvanta;

namespace {

double At(int hours, int minutes, double seconds) { return hours * 3600.0 + minutes * 60.0 + seconds; }

// The angle a hand shows, about its z, in [0, 360).
float Shown(const engine::Transform& hand) {
  // A turn by a moves the up vector to (-sin a, cos a), so atan2(-x, y) gives a back. At 90
  // degrees up is (-1, 0) and atan2(1, 0) is 90; a result of -90 becomes 270.
  const engine::Vec3 up = hand.LocalRotation() * engine::Vec3(0, 1, 0);
  return std::fmod(glm::degrees(std::atan2(-up.x, up.y)) + 360.0f, 360.0f);
}

TEST(ClockTest, HandAnglesFollowTheTimeOfDayUnreduced) {
  struct Case {
    double time;
    float hours, minutes, seconds;
  };
  // The angles are time/120, time/10 and time*6. 13:30 is 48600 s, which gives 405, 4860 and
  // 291600 degrees.
  const Case cases[] = {
      {At(0, 0, 0), 0.0f, 0.0f, 0.0f},
      {At(3, 0, 0), 90.0f, 1080.0f, 64800.0f},
      {At(13, 30, 0), 405.0f, 4860.0f, 291600.0f},
      {At(0, 0, 0.5), 0.5f / 120.0f, 0.05f, 3.0f},  // continuous, not in steps
      {At(23, 59, 59), 719.99167f, 8639.9f, 518394.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const ClockAngles a = ClockAngles::At(c.time);
    // The tolerance grows with the angle: near 518394 neighbouring floats are already about 0.03
    // apart.
    EXPECT_NEAR(a.hours, c.hours, 1e-3f);
    EXPECT_NEAR(a.minutes, c.minutes, 1e-2f);
    EXPECT_NEAR(a.seconds, c.seconds, 0.1f);
  }
}

// A clock's hands on their own objects, the time coming from the test.
class ClockWorld : public ::testing::Test {
 protected:
  ClockWorld() { world.fixedDelta = 0.25f; }

  engine::Transform& Hand(const char* name) { return world.CreateObject(name, clockObject).transform; }

  engine::World world;
  engine::SceneObject* clockObject = &world.CreateObject("Clock");
  double now = At(3, 0, 0);
};

TEST_F(ClockWorld, TheThreeHandClockShowsTheTimeAtOnceAndKeepsUpEveryFrame) {
  // Hidden while it is wired, so that showing it finds the hands and the time source set; the
  // first checks then pass without a frame.
  clockObject->SetActive(false);
  Clock3D& clock = clockObject->AddComponent<Clock3D>();
  clock.hoursTransform = Hand("HourHand");
  clock.minutesTransform = Hand("MinuteHand");
  clock.secondsTransform = Hand("SecondHand");
  clock.timeSource = [this] { return now; };
  clockObject->SetActive(true);
  EXPECT_NEAR(Shown(*clock.hoursTransform), 90.0f, 1e-3f);
  EXPECT_NEAR(Shown(*clock.minutesTransform), 0.0f, 1e-3f) << "1080 degrees shows as twelve";

  // 33310 s: the minute hand stands at 3331 degrees, nine turns and 91, and the second hand at
  // 199860, which is 555 turns and 60.
  now = At(9, 15, 10);
  world.Step();
  EXPECT_NEAR(Shown(*clock.hoursTransform), 277.5f + 10.0f / 120.0f, 1e-2f);
  EXPECT_NEAR(Shown(*clock.minutesTransform), 91.0f, 1e-2f);
  EXPECT_NEAR(Shown(*clock.secondsTransform), 60.0f, 1e-2f);
}

TEST_F(ClockWorld, ThePendulumSwingsToThirtyAndBackTwoSecondsASwing) {
  PendulumClock& clock = clockObject->AddComponent<PendulumClock>();
  clock.hoursTransform = Hand("HourHand");
  clock.minutesTransform = Hand("MinuteHand");
  engine::Transform& pendulum = Hand("Pendulum");
  pendulum.SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 12.0f));  // the first swing starts where it hangs
  clock.pendulum = pendulum;
  clock.timeSource = [this] { return now; };
  world.Step();  // the swing starts on the first frame and moves in it
  EXPECT_NEAR(Shown(*clock.hoursTransform), 90.0f, 1e-3f);
  // Brings the angle into [-180, 180], so a swing to the other side reads as -30 and not 330.
  const auto swing = [&] { return std::remainder(pendulum.LocalEulerAngles().z, 360.0f); };
  world.Run(3);  // one second: half way
  EXPECT_NEAR(swing(), 21.0f, 0.5f);
  // A swing is eight frames of 0.25 s, the first Step included: 30 after 8 frames, -30 after 16
  // and 30 again after 24.
  world.Run(4);
  EXPECT_NEAR(swing(), 30.0f, 0.5f);
  world.Run(8);
  EXPECT_NEAR(swing(), -30.0f, 0.5f);
  world.Run(8);
  EXPECT_NEAR(swing(), 30.0f, 0.5f);
}

}  // namespace

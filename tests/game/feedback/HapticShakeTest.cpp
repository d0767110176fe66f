/*
 * Pulses sent through HapticManager are followed to the camera, where HapticShake turns them into
 * a small, fading offset from the fixed view. A pulse is read back only after the world has
 * stepped: its strength through Amplitude(), its effect through the camera's distance from the
 * view. The on/off switch and the motor's presence are shared state outside the world, so they
 * carry over from one pulse to the next until something sets them again.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/haptics/HapticShake.h"
#include "game/feedback/HapticManager.h"
#include "tests/game/feedback/FeedbackRig.h"

namespace Orvanta::testing {
namespace {

// The camera of the table, seen through one fixed view, with the stand-in for a rumble motor.
class HapticShakeTest : public FeedbackRig {
 protected:
  HapticShakeTest() {
    // A step lasts 0.01 s, so Run(50) below is half a second and Run(5) a twentieth.
    world.fixedDelta = 0.01f;
    engine::SceneObject& view = world.CreateObject("view");
    view.transform.SetPosition(engine::Vec3(0.0f, 1.0f, -2.0f));
    view.AddComponent<engine::VirtualCamera>();
    engine::SceneObject& camera = world.CreateObject("camera");
    brain = &camera.AddComponent<engine::CameraBrain>();
    shake = &camera.AddComponent<engine::HapticShake>();
    world.Step();
  }
  // The table test ends with a motor present, and that would take the pulses of the next test away
  // from the camera.
  ~HapticShakeTest() override { engine::Haptics::Instance().SetDevicePresent(false); }

  // The point must stay the same as the position given to the view in the constructor.
  float CameraDrift() const { return glm::length(brain->transform.Position() - engine::Vec3(0.0f, 1.0f, -2.0f)); }

  engine::CameraBrain* brain = nullptr;
  engine::HapticShake* shake = nullptr;
};

TEST_F(HapticShakeTest, EachStrengthShakesByItsOwnAmplitudeAndOnlyWithHapticsOn) {
  struct Case {
    const char* what;
    bool hapticsOn;
    bool motor;
    void (*pulse)();
    float amplitude;  // right after the pulse
  };
  const Case cases[] = {
      {"a tool's medium pulse", true, false, &HapticManager::MediumImpact, 0.004f},
      {"the acne squeeze's heavy pulse", true, false, &HapticManager::HeavyImpact, 0.015f},
      {"haptics switched off", false, false, &HapticManager::HeavyImpact, 0.0f},
      {"a rumble motor takes it", true, true, &HapticManager::HeavyImpact, 0.0f},
  };
  for (const Case& c : cases) {
    world.Run(50);  // every earlier shake has died away
    ASSERT_EQ(shake->Amplitude(), 0.0f) << c.what;
    HapticManager::SetHapticOn(c.hapticsOn);
    engine::Haptics::Instance().SetDevicePresent(c.motor);
    c.pulse();
    world.Step();
    // The 20% leaves room for the fading of one step: 0.015 may read 0.012 to 0.018. The added
    // 1e-6 keeps the band open when the expected amplitude is 0.
    EXPECT_NEAR(shake->Amplitude(), c.amplitude, c.amplitude * 0.2f + 1e-6f) << c.what;
    EXPECT_LE(CameraDrift(), c.amplitude + 1e-5f) << c.what;
    if (c.amplitude == 0.0f) {
      EXPECT_LT(CameraDrift(), 1e-6f) << c.what << ": the camera stands still";
    }
  }
}

TEST_F(HapticShakeTest, AShakeFadesAwayAndLeavesTheCameraWhereItsViewIs) {
  EXPECT_GT(engine::HapticShake::StrengthOf(engine::EImpact::Heavy).amplitude,
            engine::HapticShake::StrengthOf(engine::EImpact::Medium).amplitude);
  HapticManager::HeavyImpact();
  world.Step();
  const float start = shake->Amplitude();
  ASSERT_GT(start, 0.0f);
  world.Run(5);
  EXPECT_LT(shake->Amplitude(), start);
  // 36 steps, 0.36 s, after the pulse the amplitude must be exactly 0: the fade ends instead of
  // only coming close.
  world.Run(30);
  EXPECT_EQ(shake->Amplitude(), 0.0f);
  world.Step();
  EXPECT_LT(CameraDrift(), 1e-6f);
}

TEST_F(HapticShakeTest, AMediumPulseDoesNotCutAHeavyShakeShort) {
  HapticManager::HeavyImpact();
  world.Step();
  HapticManager::MediumImpact();
  world.Step();
  // Two steps into its fade the heavy shake, 0.015 at first, must still exceed the medium 0.004.
  EXPECT_GT(shake->Amplitude(), engine::HapticShake::StrengthOf(engine::EImpact::Medium).amplitude);
}

}  // namespace
}  // namespace Orvanta::testing

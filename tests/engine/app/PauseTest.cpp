#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/ui/UiFixture.h"

// The game's pause and the app out of sight: game time stands still and goes on where it stood,
// sounds are held while either holds, and the interface alone sees the pointer while paused.

namespace engine {
namespace {

constexpr float FRAME = 0.1f;

// Records what game code sees of the pointer in its own Update.
class PointerProbe : public Component {
 public:
  int downs = 0;
  void Update() override {
    if (GetWorld().input.GetPointerDown()) ++downs;
  }
};

class PauseTest : public uitest::UiFixture {
 protected:
  Application& app = world.Service<Application>();
  AudioMixer& mixer = world.Service<AudioSystem>().mixer;

  PauseTest() {
    world.fixedDelta = FRAME;
    Events();
  }

  AudioVoiceHandle PlayLongSound() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "hum";
    clip->sampleRate = 1000;
    clip->samples.assign(10000, 0.1f);  // 10 s
    const AudioVoiceHandle voice = mixer.CreateVoice();
    mixer.SetClip(voice, clip);
    mixer.Play(voice);
    return voice;
  }
};

TEST_F(PauseTest, GameTimeStandsStillAndGoesOnWhereItStood) {
  float value = 0.0f;
  DoValue<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(EEase::Linear);
  world.time.timeScale = 0.5f;  // a slowed game keeps its slowness through the pause
  world.Run(4);
  const float timeAtPause = world.time.time;
  const float valueAtPause = value;
  ASSERT_GT(valueAtPause, 0.0f);

  app.SetPaused(true);
  world.Run(20);
  EXPECT_FLOAT_EQ(world.time.time, timeAtPause);
  EXPECT_FLOAT_EQ(value, valueAtPause) << "tweens on game time wait";
  EXPECT_GT(world.time.unscaledTime, 2.0f) << "the interface's clock runs on";

  app.SetPaused(false);
  EXPECT_FLOAT_EQ(world.time.timeScale, 0.5f);
  world.Step();
  EXPECT_NEAR(world.time.time - timeAtPause, FRAME * 0.5f, 1e-5f);
  EXPECT_NEAR(value - valueAtPause, 10.0f * FRAME * 0.5f, 1e-3f) << "on from where it stood, not from the start";
}

TEST_F(PauseTest, SoundsAreHeldWhileThePauseOrTheBackgroundHoldsThem) {
  struct Step {
    bool paused;
    bool inBackground;
    bool held;
  };
  // Into the pause, out of sight under it, back in sight still paused, resumed; then out of sight alone.
  const Step steps[] = {{true, false, true},   {true, true, true},  {true, false, true},
                        {false, false, false}, {false, true, true}, {false, false, false}};
  const AudioVoiceHandle voice = PlayLongSound();
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "paused " << s.paused << ", in background " << s.inBackground);
    app.SetPaused(s.paused);
    app.SetInBackground(s.inBackground);
    const double before = mixer.Time(voice);
    world.Run(3);
    EXPECT_EQ(mixer.PausedAll(), s.held);
    EXPECT_EQ(mixer.Time(voice) == before, s.held) << "a held sound keeps its place";
    EXPECT_TRUE(mixer.IsPlaying(voice));
  }
}

TEST_F(PauseTest, GoingToTheBackgroundAndBackIsToldOncePerChange) {
  std::vector<bool> told;
  app.onBackgroundChanged.Add([&](bool inBackground) { told.push_back(inBackground); });
  for (const bool inBackground : {true, true, false, false, true}) app.SetInBackground(inBackground);
  EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(app.InBackground());
}

TEST_F(PauseTest, WhilePausedOnlyTheInterfaceSeesThePointer) {
  PointerProbe& probe = world.CreateObject("Game").AddComponent<PointerProbe>();
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas.gameObject, Vec2(100, 100), Vec2(200, 200), clicks);
  world.Step();

  app.SetPaused(true);
  Tap(Vec2(200, 200));   // on the button
  Tap(Vec2(800, 1500));  // on nothing
  EXPECT_EQ(clicks, 1) << "the panel's buttons still answer";
  EXPECT_EQ(probe.downs, 0) << "no tool feels a finger under the pause";

  app.SetPaused(false);
  Tap(Vec2(800, 1500));
  EXPECT_EQ(probe.downs, 1);
}

TEST_F(PauseTest, EscapeTakenByACancelButtonIsNotSeenByTheGame) {
  struct KeyProbe : Component {
    int escapes = 0;
    void Update() override {
      if (GetWorld().input.GetKeyDown(EKey::Escape) || GetWorld().input.GetKeyDown(EKey::Back)) ++escapes;
    }
  };
  KeyProbe& probe = world.CreateObject("Game").AddComponent<KeyProbe>();
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  Button& close = MakeButton(canvas.gameObject, Vec2(100, 100), Vec2(200, 200), clicks);
  close.cancel = true;
  world.Step();

  for (const EKey key : {EKey::Escape, EKey::Back}) {
    world.input.PushKeyDown(key);
    world.Step();
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(probe.escapes, 0);

  close.gameObject.SetActive(false);  // nothing answers the key: the game does
  world.input.PushKeyDown(EKey::Escape);
  world.Step();
  EXPECT_EQ(probe.escapes, 1);
}

}  // namespace
}  // namespace engine

/*
 * Builds the demo scene afresh for each test, steps it by a fixed 1/60 second and reads the
 * results from the components: particle counts, blend shape weights and the mixer's list of played
 * sounds. The helpers look objects up by name, so the names in the scene are part of what is
 * tested. Button presses go in through the world's input queue at a position computed from the
 * button's own layout. The last test needs no scene and checks BlendShapeLoop's formula directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/demo/BlendShapeLoop.h"
#include "content/demo/DemoScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The demo scene in a headless portrait world stepped at 60 frames a second.
class DemoSceneTest : public ::testing::Test {
 protected:
  World world;

  DemoSceneTest() {
    world.input.screenWidth = 540;
    world.input.screenHeight = 960;
    // The frame counts in the tests depend on this step: 120 frames are 2 seconds and 144 are 2.4.
    world.useFixedDelta = true;
    world.fixedDelta = 1.0f / 60.0f;
    content::DemoScene::Build(world);
  }

  template <class T>
  T& ComponentOf(std::string_view objectName) {
    // A missing object is recorded by name and then, like a missing component, ends the test by an
    // exception, because a reference cannot stand for nothing. GoogleTest reports the exception as
    // a failure.
    SceneObject* object = world.Find(objectName);
    EXPECT_NE(object, nullptr) << objectName;
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) throw std::runtime_error("no such component on " + std::string(objectName));
    return *component;
  }

  SkinnedMeshRenderer& Body() { return ComponentOf<SkinnedMeshRenderer>("Body"); }
  ParticleSystem& Confetti() { return ComponentOf<ParticleSystem>("Confetti"); }

  Vec2 ScreenCentreOf(std::string_view objectName) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230). The result is used as a mouse position, so the corners must be in
    // screen pixels.
    const auto corners = ComponentOf<RectTransform>(objectName).GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }

  // How many frames of `frames` saw the confetti's particle count jump by a whole burst.
  int CountConfettiBursts(int frames) {
    int bursts = 0;
    size_t before = Confetti().Particles().size();
    for (int i = 0; i < frames; ++i) {
      world.Step();
      const size_t now = Confetti().Particles().size();
      // Compares with the previous frame only, so a slow trickle never adds up to a burst: 5 to 45
      // counts, 45 to 60 does not. Adding 20 to `before` avoids the unsigned wrap that now -
      // before would give when particles die.
      if (now >= before + 20) ++bursts;
      before = now;
    }
    return bursts;
  }
};

TEST_F(DemoSceneTest, HasATaggedCameraAShadowingSunAndTheUi) {
  Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject.tag, "MainCamera");
  // A 540 by 960 screen has an aspect of 0.5625; below 1 means portrait.
  EXPECT_LT(camera->Aspect(), 1.0f);

  const auto lights = world.FindObjectsOfType<Light>();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0]->type, ELightType::Directional);
  EXPECT_TRUE(lights[0]->castShadows);

  EXPECT_TRUE(Body().castShadows);
  EXPECT_TRUE(ComponentOf<MeshRenderer>("TablePad").receiveShadows);
  EXPECT_EQ(ComponentOf<Text>("Title").text, "Orchard ER");
  // The result is dropped on purpose: the call throws unless PlayButton has a Button.
  ComponentOf<Button>("PlayButton");
  EXPECT_EQ(ComponentOf<Text>("PlayLabel").text, "PLAY");
}

TEST_F(DemoSceneTest, ThePatientAndTheTableAreInView) {
  world.Step();
  const Camera& camera = *Camera::Main(world);
  const Vec3 patient = world.Find("Patient")->transform.Position();
  const Bounds arms = ComponentOf<MeshRenderer>("Arms").WorldBounds();
  const Bounds table = ComponentOf<MeshRenderer>("TableTop").WorldBounds();
  const struct {
    const char* name;
    Vec3 point;
  } cases[] = {
      {"body centre", patient},
      {"top of the stalk", ComponentOf<MeshRenderer>("Calyx").WorldBounds().Max()},
      {"waving hand", Vec3(arms.Min().x, arms.Max().y, arms.Min().z)},
      {"resting hand", Vec3(arms.Max().x, arms.Min().y, arms.Min().z)},
      {"table's front left corner", Vec3(table.Min().x, table.Max().y, table.Min().z)},
      {"table's front right corner", Vec3(table.Max().x, table.Max().y, table.Min().z)},
  };
  for (const auto& c : cases) {
    const Vec3 v = camera.WorldToViewportPoint(c.point);
    // A point behind the camera can still project to x and y between 0 and 1, so the depth has to
    // be checked as well.
    EXPECT_GT(v.z, 0.0f) << c.name;
    EXPECT_TRUE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) << c.name << " at " << v.x << ", " << v.y;
  }
}

TEST_F(DemoSceneTest, TheSlitOpensAndClosesAgain) {
  ASSERT_GE(Body().BlendShapeCount(), 1);
  // The weights below are read by index 0, so the test stops here if that index is not the slit.
  ASSERT_EQ(Body().SharedMesh()->BlendShapeIndex("Slit"), 0);
  std::vector<float> weights;
  for (int i = 0; i < 144; ++i) {  // one loop
    world.Step();
    weights.push_back(Body().GetBlendShapeWeight(0));
  }
  const auto widest = std::max_element(weights.begin(), weights.end());
  EXPECT_GT(*widest, 95.0f);
  EXPECT_LT(weights.front(), 5.0f);
  EXPECT_LT(weights.back(), 5.0f);
  // Splits the loop at its first maximum: up to there no weight may drop, and from there on none
  // may rise. Equal neighbours pass in both halves.
  EXPECT_TRUE(std::is_sorted(weights.begin(), widest)) << "opens steadily";
  EXPECT_TRUE(std::is_sorted(widest, weights.end(), std::greater<>())) << "closes steadily";
}

TEST_F(DemoSceneTest, ConfettiBurstsEveryCoupleOfSecondsInSeveralColoursAndFalls) {
  EXPECT_EQ(CountConfettiBursts(120), 1);
  EXPECT_FALSE(Confetti().Particles().empty());
  // The world keeps its time between the two calls, so this window covers frames 121 to 240.
  EXPECT_EQ(CountConfettiBursts(120), 1) << "the next loop bursts again";
  EXPECT_GE(Confetti().startColors.size(), 3u);
  EXPECT_GT(Confetti().gravity, 0.0f);
}

TEST_F(DemoSceneTest, JuiceSquirtsWhileTheSlitIsOpen) {
  const ParticleSystem& juice = ComponentOf<ParticleSystem>("Juice");
  float weightAtSquirt = -1.0f;
  // Ends at the first frame with a particle. If none appears in 144 frames the weight stays at -1
  // and the check below fails too.
  for (int i = 0; i < 144 && weightAtSquirt < 0.0f; ++i) {
    world.Step();
    if (!juice.Particles().empty()) weightAtSquirt = Body().GetBlendShapeWeight(0);
  }
  EXPECT_GT(weightAtSquirt, 80.0f);
}

TEST_F(DemoSceneTest, PressingPlayPlaysASoundAndBurstsConfetti) {
  // The confetti also bursts on its own, so the press has to fall in a quiet stretch for the added
  // particles to be the button's.
  world.Run(60);  // between the loop's own bursts
  AudioMixer& mixer = world.Service<AudioSystem>().mixer;
  mixer.ClearPlayed();
  const size_t before = Confetti().Particles().size();
  const Vec2 play = ScreenCentreOf("PlayButton");
  // The press and the release go in on separate frames, with a step after each.
  world.input.PushMouseDown(play);
  world.Step();
  world.input.PushMouseUp(play);
  world.Step();
  // An assertion, because the next line indexes the list and must not run when it is empty.
  ASSERT_EQ(mixer.Played().size(), 1u);
  EXPECT_EQ(mixer.Played()[0].clipName, "pop");
  EXPECT_GE(Confetti().Particles().size(), before + 30);
}

TEST_F(DemoSceneTest, TappingOutsideTheButtonDoesNothing) {
  world.Run(60);
  AudioMixer& mixer = world.Service<AudioSystem>().mixer;
  mixer.ClearPlayed();
  // From a button centred at x 270 this gives 510, beside the button but still on the 540 pixel
  // wide screen.
  const Vec2 beside = ScreenCentreOf("PlayButton") + Vec2(240.0f, 0.0f);
  world.input.PushMouseDown(beside);
  world.Step();
  world.input.PushMouseUp(beside);
  world.Step();
  EXPECT_TRUE(mixer.Played().empty());
}

TEST(BlendShapeLoopTest, WeightFollowsTheLoop) {
  World world;
  content::BlendShapeLoop& loop = world.CreateObject("Body").AddComponent<content::BlendShapeLoop>();
  loop.period = 2.0f;
  loop.maxWeight = 80.0f;
  const struct {
    float seconds;
    float weight;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 40.0f}, {1.0f, 80.0f}, {1.5f, 40.0f}, {2.0f, 0.0f}, {3.0f, 80.0f}};
  for (const auto& c : cases) EXPECT_NEAR(loop.WeightAt(c.seconds), c.weight, 1e-3f) << c.seconds;
  loop.period = 0.0f;
  // Compared exactly: dividing by the zero period would give infinity or NaN, and a NaN equals
  // nothing, so it could not pass as 0.
  EXPECT_EQ(loop.WeightAt(1.0f), 0.0f) << "no period: stays shut";
}

}  // namespace

/*
 * Plays short clips on a small object tree and checks what each track writes to transforms, active
 * flags and component values. Transform and active tracks need just a path, while blend shapes and
 * material colours go through a resolver that the fixture registers for FakeFace and removes
 * again. A test fills the clip's tracks, calls PlayFor, then reads the objects back. The registry
 * is shared between tests, so the id in resolver has to stay current for TearDown.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/animation/AnimationBindingRegistry.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Stands in for a skinned mesh renderer: named blend-shape weights and material values.
class FakeFace : public Component {
 public:
  std::map<std::string, float> weights{{"Smile", 0.0f}};
  std::map<std::string, Color> colours{{"_Color", Color(1)}};
};

// A component type with no resolver, put beside FakeFace so that binding has to cope with an
// unrelated component on the same object.
class Bystander : public Component {};

// Returns an empty setter for a name or property the face lacks, which is how a track counts as
// unbound. The setters hold the face by reference, so they are valid only while it lives, but copy
// the name. A blend shape uses just the x of the value.
AnimationSetter ResolveFace(FakeFace& face, EAnimatedProperty property, const std::string& name) {
  if (property == EAnimatedProperty::BlendShape && face.weights.count(name))
    return [&face, name](const Vec4& v) { face.weights[name] = v.x; };
  if (property == EAnimatedProperty::MaterialColor && face.colours.count(name))
    return [&face, name](const Vec4& v) { face.colours[name] = v; };
  return {};
}

AnimationTrack Track(std::string path, EAnimatedProperty property, std::string name, std::vector<AnimationKey> keys) {
  return {std::move(path), property, std::move(name), std::move(keys)};
}

// A patient with eyes, a face and a hidden tear; eighth-second frames.
class AnimationBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An eighth is exact in binary, so frame times add up without rounding and the tests can
    // compare many results exactly.
    world.fixedDelta = 0.125f;
    resolver = AnimationBindingRegistry::Add<FakeFace>(ResolveFace);
    face.AddComponent<Bystander>();
    tear.SetActive(false);
    clip->name = "Ouch";
    clip->length = 1.0f;
  }
  void TearDown() override { AnimationBindingRegistry::Remove(resolver); }

  // Plays the clip from the start and runs until `seconds` of it have played.
  void PlayFor(float seconds) {
    animation.clip = clip;
    animation.Play();
    // The first step samples time 0, so the requested time comes from the steps after it:
    // PlayFor(0.5f) makes one step plus four. Times that are not multiples of 0.125 are cut down
    // to the last whole frame.
    world.Step();
    world.Run(static_cast<int>(seconds / 0.125f));
  }

  AnimationBindingRegistry::Id resolver = 0;
  // Order matters from here on: the objects are created in the world, children need their parent's
  // reference, and the components need their objects.
  World world;
  SceneObject& patient = world.CreateObject("Patient");
  SceneObject& eyes = world.CreateObject("Eyes", &patient);
  SceneObject& leftEye = world.CreateObject("Left", &eyes);
  SceneObject& face = world.CreateObject("Face", &patient);
  SceneObject& tear = world.CreateObject("Tear", &patient);
  FakeFace& fakeFace = face.AddComponent<FakeFace>();
  LegacyAnimation& animation = patient.AddComponent<LegacyAnimation>();
  std::shared_ptr<AnimationClip> clip = std::make_shared<AnimationClip>();
};

TEST_F(AnimationBindingTest, InterpolatesChildTransforms) {
  clip->tracks = {
      Track("Eyes/Left", EAnimatedProperty::LocalPosition, "", {{0, Vec4(0)}, {1, Vec4(2, 4, 0, 0)}}),
      Track("Eyes", EAnimatedProperty::LocalRotation, "", {{0, Vec4(0)}, {1, Vec4(0, 90, 0, 0)}}),
      Track("", EAnimatedProperty::LocalScale, "", {{0, Vec4(1)}, {1, Vec4(3)}}),
  };
  // Halfway through the one-second clip, each value should be the midpoint of its two keys: 45 of
  // 90 degrees, and scale 2 between 1 and 3.
  PlayFor(0.5f);
  EXPECT_EQ(leftEye.transform.LocalPosition(), Vec3(1, 2, 0));
  EXPECT_NEAR(Angle(eyes.transform.LocalRotation(), Euler(0, 45, 0)), 0.0f, 1e-3f);
  EXPECT_EQ(patient.transform.LocalScale(), Vec3(2));
}

TEST_F(AnimationBindingTest, BlendShapesAndMaterialValuesGoThroughTheRegisteredResolver) {
  clip->tracks = {
      Track("Face", EAnimatedProperty::BlendShape, "Smile", {{0, Vec4(0)}, {1, Vec4(100)}}),
      Track("Face", EAnimatedProperty::MaterialColor, "_Color", {{0, Vec4(1)}, {1, Vec4(0, 0, 1, 0)}}),
  };
  PlayFor(0.25f);
  EXPECT_FLOAT_EQ(fakeFace.weights["Smile"], 25.0f);
  // A quarter of the way, red, green and alpha have gone from 1 towards 0 and stand at 0.75, while
  // blue is 1 in both keys.
  EXPECT_EQ(fakeFace.colours["_Color"], Color(0.75f, 0.75f, 1.0f, 0.75f));
}

TEST_F(AnimationBindingTest, UnboundTracksAreReportedOnceAndSkipped) {
  clip->tracks = {
      Track("Nose", EAnimatedProperty::LocalPosition, "", {{0, Vec4(1)}}),
      Track("Face", EAnimatedProperty::BlendShape, "Frown", {{0, Vec4(50)}}),
      Track("Eyes", EAnimatedProperty::BlendShape, "Smile", {{0, Vec4(50)}}),  // no face component there
      Track("Face", EAnimatedProperty::BlendShape, "Smile", {{0, Vec4(0)}, {1, Vec4(100)}}),
  };
  Log::StartCapture();
  PlayFor(0.5f);
  Log::StopCapture();
  // Five frames are played with three unbound tracks, so three messages mean one per track and not
  // one per frame. The valid fourth track must still reach 50.
  EXPECT_EQ(Log::Captured().size(), 3u);
  EXPECT_TRUE(Log::Contains("Animation 'Ouch' on Patient: no object at 'Nose'"));
  EXPECT_TRUE(Log::Contains("Face has no blendShape 'Frown'"));
  EXPECT_TRUE(Log::Contains("Eyes has no blendShape 'Smile'"));
  EXPECT_FLOAT_EQ(fakeFace.weights["Smile"], 50.0f);
}

TEST_F(AnimationBindingTest, ActiveFlagSteps) {
  clip->tracks = {Track("Tear", EAnimatedProperty::Active, "", {{0, Vec4(0)}, {0.5f, Vec4(1)}})};
  // The flag holds its earlier key until the next is reached: at 0.375 s it is still 0 rather than
  // a blend, and the following frame lands on 0.5 s and turns it on.
  PlayFor(0.375f);
  EXPECT_FALSE(tear.ActiveSelf());
  world.Step();
  EXPECT_TRUE(tear.ActiveSelf());
}

TEST_F(AnimationBindingTest, ASetterWhoseComponentIsGoneDoesNothing) {
  clip->tracks = {Track("Face", EAnimatedProperty::BlendShape, "Smile", {{0, Vec4(0)}, {1, Vec4(100)}})};
  PlayFor(0.25f);
  // The clip is still playing with a setter bound to this component. Reaching the end without a
  // crash is the whole check, and fakeFace must not be read afterwards.
  world.DestroyImmediate(fakeFace);
  world.Run(2);  // would write through a dangling face
  SUCCEED();
}

TEST_F(AnimationBindingTest, ARemovedResolverBindsNothing) {
  AnimationBindingRegistry::Remove(resolver);
  EXPECT_FALSE(AnimationBindingRegistry::Resolve(face, EAnimatedProperty::BlendShape, "Smile"));
  // Registered again under a new id, which is stored so that TearDown removes the resolver that is
  // now in place.
  resolver = AnimationBindingRegistry::Add<FakeFace>(ResolveFace);
  EXPECT_TRUE(AnimationBindingRegistry::Resolve(face, EAnimatedProperty::BlendShape, "Smile"));
}

TEST_F(AnimationBindingTest, LegacyAnimationPlaysItsClipWhenAsked) {
  clip->tracks = {Track("Eyes/Left", EAnimatedProperty::LocalPosition, "", {{0, Vec4(0)}, {1, Vec4(8, 0, 0, 0)}})};
  animation.clip = clip;
  world.Run(3);
  EXPECT_FALSE(animation.IsPlaying());
  EXPECT_EQ(leftEye.transform.LocalPosition().x, 0.0f);

  animation.Play();
  world.Run(8);  // 0 .. 0.875 s
  EXPECT_TRUE(animation.IsPlaying());
  // The ninth frame samples 1 s, the clip's length: playback ends there and leaves the last key's
  // value of 8 in place.
  world.Step();
  EXPECT_FALSE(animation.IsPlaying());
  EXPECT_EQ(leftEye.transform.LocalPosition().x, 8.0f);

  clip->wrapMode = EWrapMode::Loop;
  animation.Play();
  // Eleven frames sample 0 to 1.25 s, and a quarter of the way to 8 is 2. Stopping afterwards
  // keeps that pose rather than restoring the start.
  world.Run(11);  // 1.25 s: wrapped to 0.25
  EXPECT_TRUE(animation.IsPlaying());
  EXPECT_EQ(leftEye.transform.LocalPosition().x, 2.0f);
  animation.Stop();
  world.Step();
  EXPECT_EQ(leftEye.transform.LocalPosition().x, 2.0f);
}

}  // namespace

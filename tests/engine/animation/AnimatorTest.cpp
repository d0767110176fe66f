/*
 * Drives Animator components frame by frame through a World and checks the state, the pose and the
 * parameters that result. A test writes parameters, calls Step or Run, then reads the state name
 * and the transform that the playing clip writes to. Parameter writes take effect on the state in
 * the next step, not at the call. The step that enters a state shows it at its starting time, and
 * later steps advance it by fixedDelta, so the expected values depend on the exact number of
 * steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/JsonReader.h"

using namespace engine;

namespace {

// Every state's clip puts the left eye at its own x, so the pose tells which state wrote it and when:
// Idle 0, Wave 1 -> 2 over 0.5 s, Sad 3, Happy 4, Ecstatic 5, Grumpy 6, Wince 7, Cutting 10 -> 20.
const char* const PATIENT_CONTROLLER = R"({
  "parameters": [
    {"name": "Wave", "type": "trigger"},
    {"name": "Sad", "type": "bool"},
    {"name": "Mood", "type": "int"},
    {"name": "Pain", "type": "float"},
    {"name": "Cut", "type": "float"}
  ],
  "clips": [
    {"name": "Idle", "wrap": "loop", "length": 1, "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [0, 0, 0]]]}]},
    {"name": "Wave", "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [1, 0, 0]], [0.5, [2, 0, 0]]]}]},
    {"name": "Sad", "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [3, 0, 0]]]}]},
    {"name": "Happy", "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [4, 0, 0]]]}]},
    {"name": "Ecstatic", "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [5, 0, 0]]]}]},
    {"name": "Grumpy", "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [6, 0, 0]]]}]},
    {"name": "Wince", "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [7, 0, 0]]]}]},
    {"name": "Cut", "tracks": [{"path": "Eyes/Left", "property": "localPosition", "keys": [[0, [10, 0, 0]], [2, [20, 0, 0]]]}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"}, {"name": "Wave", "clip": "Wave"}, {"name": "Sad", "clip": "Sad"},
    {"name": "Happy", "clip": "Happy"}, {"name": "Ecstatic", "clip": "Ecstatic"}, {"name": "Grumpy", "clip": "Grumpy"},
    {"name": "Wince", "clip": "Wince"}, {"name": "Cutting", "clip": "Cut", "timeParameter": "Cut"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Wave"}]},
    {"from": "Wave", "to": "Idle", "exitTime": 1},
    {"from": "any", "to": "Sad", "conditions": [{"parameter": "Sad"}]},
    {"from": "Sad", "to": "Idle", "conditions": [{"parameter": "Sad", "value": false}]},
    {"from": "Idle", "to": "Happy", "conditions": [{"parameter": "Mood", "mode": "equals", "value": 2}]},
    {"from": "Idle", "to": "Ecstatic", "conditions": [{"parameter": "Mood", "mode": "greater", "value": 5}]},
    {"from": "Idle", "to": "Grumpy", "conditions": [{"parameter": "Mood", "mode": "less", "value": 0}]},
    {"from": "Idle", "to": "Wince", "conditions": [{"parameter": "Pain", "mode": "greater", "value": 0.5}]},
    {"from": "any", "to": "Cutting", "conditions": [{"parameter": "Cut", "mode": "greater", "value": 0}]}
  ]
})";

// A patient with a left eye; frames of 1/8 s so clip times add up exactly.
class AnimatorTest : public ::testing::Test {
 protected:
  // The first Step enters the default state and writes its pose, so each test begins in Idle at
  // time 0. The frame length is set before it, as the tests count their frames in eighths of a
  // second.
  void SetUp() override {
    world.fixedDelta = 0.125f;
    animator.SetController(
        AnimatorController::FromJson(JsonReader(nlohmann::json::parse(PATIENT_CONTROLLER), "patient.json")));
    world.Step();
  }
  float EyeX() const { return leftEye.transform.LocalPosition().x; }

  // The world must stay the first member: the references below are initialised from it in order of
  // declaration. The animator sits on the patient, and the clip path "Eyes/Left" leads from there
  // through the two children.
  World world;
  SceneObject& patient = world.CreateObject("Patient");
  SceneObject& eyes = world.CreateObject("Eyes", &patient);
  SceneObject& leftEye = world.CreateObject("Left", &eyes);
  Animator& animator = patient.AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_EQ(EyeX(), 0.0f);
}

TEST_F(AnimatorTest, TriggerMovesToItsStateAndIsConsumed) {
  animator.SetTrigger("Wave");
  EXPECT_TRUE(animator.GetTrigger("Wave"));
  // The step that takes the transition also writes the new state's pose at time 0, so the eye is
  // at Wave's first key, x 1, and has not moved on yet.
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Wave");
  EXPECT_FALSE(animator.GetTrigger("Wave"));
  EXPECT_EQ(EyeX(), 1.0f);
}

// A trigger that no transition out of the current state uses is kept, not dropped at the end of
// the frame. Here it waits through Sad and the return to Idle, and is cleared only when Idle
// leaves for Wave.
TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
  animator.SetBool("Sad", true);
  world.Step();
  animator.SetTrigger("Wave");  // only Idle leaves on Wave
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Sad");
  EXPECT_TRUE(animator.GetTrigger("Wave"));
  animator.SetBool("Sad", false);
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");  // one transition a frame
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Wave");
  EXPECT_FALSE(animator.GetTrigger("Wave"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
  animator.SetTrigger("Wave");
  animator.ResetTrigger("Wave");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolLeadsFromAnyStateAndBack) {
  animator.SetTrigger("Wave");
  world.Step();
  animator.SetBool("Sad", true);
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Sad");
  EXPECT_EQ(EyeX(), 3.0f);
  world.Run(3);  // an any-state transition does not restart the state it leads to
  EXPECT_EQ(animator.CurrentStateName(), "Sad");
  // The Sad clip has a single key at 0 and so no length, and its normalised time counts plain
  // seconds: 3 frames of 0.125 s give 0.375. A restart in each frame would leave it at 0.
  EXPECT_NEAR(animator.NormalizedTime(), 0.375f, 1e-6f);
  animator.SetBool("Sad", false);
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, IntAndFloatConditions) {
  struct Case {
    int mood;
    float pain;
    const char* state;
  };
  // The comparisons are strict, so the boundary values stay in Idle: mood 5 is not greater than 5,
  // mood 0 is not less than 0, and pain 0.5 is not greater than 0.5.
  const Case cases[] = {
      {2, 0, "Happy"}, {6, 0, "Ecstatic"}, {5, 0, "Idle"},     {-1, 0, "Grumpy"},
      {0, 0, "Idle"},  {1, 0, "Idle"},     {0, 0.6f, "Wince"}, {0, 0.5f, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mood " << c.mood << ", pain " << c.pain);
    animator.SetInteger("Mood", c.mood);
    animator.SetFloat("Pain", c.pain);
    // The conditions tested start from Idle, so each case has to go back there first; both
    // parameters are set each time because values persist between cases.
    animator.Play("Idle");
    world.Step();
    EXPECT_EQ(animator.CurrentStateName(), c.state);
    EXPECT_EQ(animator.GetInteger("Mood"), c.mood);
  }
}

TEST_F(AnimatorTest, ExitTimeGoesBackAfterPlayingOnce) {
  animator.SetTrigger("Wave");
  world.Step();  // Wave at 0
  // Wave moves x from 1 to 2 in 0.5 s, so each frame of 0.125 s adds 0.25.
  const float expected[] = {1.25f, 1.5f, 1.75f};
  for (const float x : expected) {
    world.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Wave");
    EXPECT_FLOAT_EQ(EyeX(), x);
  }
  // The fourth frame reaches 0.5 s, the end of the clip, and the transition is taken in that same
  // step: the eye shows Idle's 0, not Wave's last key 2.
  world.Step();  // normalised time reaches 1
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_EQ(EyeX(), 0.0f);
}

TEST_F(AnimatorTest, NormalisedTimeStateIsSampledAtTheFloatParameter) {
  // The parameter is a fraction of the clip's 2 s, over which x runs from 10 to 20: 0.25 means 0.5
  // s and so 12.5. Going from 0.75 back to 0.5 shows that the time can run backwards, and 3.0
  // holds at the last key.
  const std::pair<float, float> cases[] = {{0.25f, 12.5f}, {0.75f, 17.5f}, {0.5f, 15.0f}, {1.0f, 20.0f}, {3.0f, 20.0f}};
  for (const auto& [cut, x] : cases) {
    SCOPED_TRACE(cut);
    animator.SetFloat("Cut", cut);
    world.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Cutting");
    EXPECT_FLOAT_EQ(EyeX(), x);
    world.Run(4);  // time alone does not move it
    EXPECT_FLOAT_EQ(EyeX(), x);
  }
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozen) {
  animator.SetTrigger("Wave");
  // The first frame enters Wave, the second plays 0.125 s of it.
  world.Run(2);
  ASSERT_FLOAT_EQ(EyeX(), 1.25f);
  animator.SetEnabled(false);
  animator.SetBool("Sad", true);
  leftEye.transform.SetLocalPosition(Vec3(9, 0, 0));
  // A disabled animator neither takes the transition to Sad nor writes a pose, so the position set
  // by hand stays.
  world.Run(8);
  EXPECT_EQ(animator.CurrentStateName(), "Wave");
  EXPECT_EQ(EyeX(), 9.0f);
  // Sad has to be false again before enabling, or the transition from any state would be taken in
  // the next step.
  animator.SetBool("Sad", false);
  animator.SetEnabled(true);
  // Wave had played 0.125 s; one more frame makes 0.25 s and x 1.5, so the disabled frames are not
  // caught up on.
  world.Step();  // goes on from where it stopped
  EXPECT_EQ(animator.CurrentStateName(), "Wave");
  EXPECT_FLOAT_EQ(EyeX(), 1.5f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndTime) {
  // The second argument is normalised time: 0.5 of a 0.5 s clip is 0.25 s, where x is 1.5. The
  // step after Play shows that time without advancing it, or x would be 1.75.
  animator.Play("Wave", 0.5f);
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Wave");
  EXPECT_FLOAT_EQ(EyeX(), 1.5f);
  Log::StartCapture();
  // An unknown state is logged and leaves the current one playing.
  animator.Play("Dance");
  Log::StopCapture();
  EXPECT_TRUE(Log::Contains("no state named 'Dance'"));
  EXPECT_EQ(animator.CurrentStateName(), "Wave");
}

TEST_F(AnimatorTest, ParameterLogKeepsEveryWriteInOrder) {
  Log::StartCapture();
  animator.SetBool("Sad", true);
  animator.SetTrigger("Wave");
  animator.SetInteger("Mood", 3);
  animator.SetFloat("Pain", 0.25f);
  animator.ResetTrigger("Wave");
  animator.SetFloat("Sad", 1.0f);  // the wrong kind: journaled, warned about, not applied
  animator.SetBool("Sad", false);
  Log::StopCapture();
  using K = EAnimatorParameterKind;
  // Values of every kind are stored as numbers: a set trigger or a true bool as 1, a reset trigger
  // or a false bool as 0. The list starts with the first call above, so loading the controller and
  // the step in SetUp add no entries.
  const std::vector<AnimatorParameterWrite> expected = {
      {K::Bool, "Sad", 1},     {K::Trigger, "Wave", 1}, {K::Int, "Mood", 3}, {K::Float, "Pain", 0.25f},
      {K::Trigger, "Wave", 0}, {K::Float, "Sad", 1},    {K::Bool, "Sad", 0},
  };
  EXPECT_EQ(std::vector(animator.ParameterLog().begin(), animator.ParameterLog().end()), expected);
  EXPECT_TRUE(Log::Contains("'Sad' is a bool parameter, not a float"));
  animator.ClearParameterLog();
  EXPECT_TRUE(animator.ParameterLog().empty());
}

// A long play writes parameters every frame: the log keeps the latest writes, oldest first.
TEST_F(AnimatorTest, ParameterLogKeepsTheLatestWritesUpToItsLimit) {
  // One write more than the limit: the values run from 0 to the limit, and the 0 is dropped to
  // make room.
  for (size_t i = 0; i <= Animator::PARAMETER_LOG_LIMIT; ++i) animator.SetFloat("Pain", static_cast<float>(i));
  ASSERT_EQ(animator.ParameterLog().size(), Animator::PARAMETER_LOG_LIMIT);
  EXPECT_EQ(animator.ParameterLog().front().value, 1.0f) << "the first write went";
  EXPECT_EQ(animator.ParameterLog().back().value, static_cast<float>(Animator::PARAMETER_LOG_LIMIT));
}

TEST_F(AnimatorTest, UndeclaredParameterIsKeptAndWarnedAboutOnce) {
  Log::StartCapture();
  animator.SetInteger("Mod", 2);
  animator.SetInteger("Mod", 3);
  Log::StopCapture();
  EXPECT_EQ(Log::Captured().size(), 1u);
  EXPECT_TRUE(Log::Contains("no parameter named 'Mod'"));
  EXPECT_EQ(animator.GetInteger("Mod"), 3);
}

// A state without a clip has no length to normalise by, so exitTime 0.5 means half a second. With
// frames of 0.25 s, the first step enters Opening at 0, the second reaches 0.25 and the third
// reaches 0.5 and returns to Closed.
TEST(AnimatorCodeTest, ControllerBuiltInCodeAndEmptyStatesUseSecondsForExitTime) {
  World world;
  world.fixedDelta = 0.25f;
  SceneObject& o = world.CreateObject("Door");
  Animator& animator = o.AddComponent<Animator>();
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("Open", EAnimatorParameterKind::Trigger);
  // No default state is named, so play starts in Closed, the first one added.
  controller->AddState("Closed");
  controller->AddState("Opening");
  controller->AddTransition("Closed", "Opening").conditions.push_back({"Open", EConditionMode::Trigger, 0});
  AnimatorTransition& back = controller->AddTransition("Opening", "Closed");
  back.hasExitTime = true;
  back.exitTime = 0.5f;
  // In code, an unknown state name throws at the call, so a mistake shows up before the controller
  // is used.
  EXPECT_THROW(controller->AddTransition("Opening", "Nowhere"), std::invalid_argument);
  animator.SetController(controller);
  animator.SetTrigger("Open");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Opening");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Opening");
  world.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Closed");
}

// A worm whose tail sways from x 0 to 1 and turns from 0 to 40 degrees about y over one second; its
// speed and its side come from parameters.
const char* const WRIGGLE_CONTROLLER = R"({
  "parameters": [{"name": "AnimSpeed", "type": "float", "default": 1}, {"name": "Mirror", "type": "bool"}],
  "clips": [{"name": "Wriggle", "wrap": "loop", "length": 2, "tracks": [
    {"path": "Tail", "property": "localPosition", "keys": [[0, [0, 0.5, 0]], [1, [1, 0.5, 0]], [2, [0, 0.5, 0]]]},
    {"path": "Tail", "property": "localRotation", "keys": [[0, [10, 0, 0]], [1, [10, 40, 20]], [2, [10, 0, 0]]]}]}],
  "states": [{"name": "Wriggle", "clip": "Wriggle", "speed": 2, "speedParameter": "AnimSpeed", "mirrorParameter": "Mirror"}]
})";

TEST(AnimatorParameterTest, SpeedParameterScalesPlaybackAndMirrorSwapsSides) {
  struct Case {
    float animSpeed;
    bool mirror;
    float tailX;  // after 0.25 s at the state's own speed 2 times AnimSpeed
    float tailYaw;
  };
  // Two frames are 0.25 s, times the state's speed 2 and AnimSpeed: 1.5 gives 0.75 s into the
  // clip, so x 0.75 and a yaw of 0.75 * 40 = 30. Mirroring negates x and yaw but keeps y and the
  // pitch of 10. Speed 0 stays at the first key.
  const Case cases[] = {
      {1.0f, false, 0.5f, 20.0f},  {0.5f, false, 0.25f, 10.0f}, {1.5f, false, 0.75f, 30.0f},
      {1.0f, true, -0.5f, -20.0f}, {0.0f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.animSpeed << (c.mirror ? " mirrored" : ""));
    World world;
    world.fixedDelta = 0.125f;
    SceneObject& worm = world.CreateObject("Worm");
    SceneObject& tail = world.CreateObject("Tail", &worm);
    Animator& animator = worm.AddComponent<Animator>();
    animator.SetController(
        AnimatorController::FromJson(JsonReader(nlohmann::json::parse(WRIGGLE_CONTROLLER), "worm.json")));
    animator.SetFloat("AnimSpeed", c.animSpeed);
    animator.SetBool("Mirror", c.mirror);
    world.Run(3);  // the first frame writes the entry pose, the next two play 0.25 s
    EXPECT_NEAR(tail.transform.LocalPosition().x, c.tailX, 1e-4f);
    EXPECT_NEAR(tail.transform.LocalPosition().y, 0.5f, 1e-4f);  // up and down are never mirrored
    const Vec3 euler = tail.transform.LocalEulerAngles();
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
    // Euler angles may come back as 0 to 360, so 340 is turned into -20 before comparing.
    const float yaw = euler.y > 180.0f ? euler.y - 360.0f : euler.y;
    EXPECT_NEAR(yaw, c.tailYaw, 1e-3f);
  }
}

// Switching the mirror must not restart or shift the clip. Each frame adds 0.25 s of clip time,
// since AnimSpeed keeps its default of 1, so x goes 0.5, then 0.75 shown as -0.75, then 1.0 on the
// original side.
TEST(AnimatorParameterTest, MirrorFollowsTheParameterWhileTheStatePlays) {
  World world;
  world.fixedDelta = 0.125f;
  SceneObject& worm = world.CreateObject("Worm");
  SceneObject& tail = world.CreateObject("Tail", &worm);
  Animator& animator = worm.AddComponent<Animator>();
  animator.SetController(
      AnimatorController::FromJson(JsonReader(nlohmann::json::parse(WRIGGLE_CONTROLLER), "worm.json")));
  world.Run(3);
  ASSERT_NEAR(tail.transform.LocalPosition().x, 0.5f, 1e-4f);
  animator.SetBool("Mirror", true);
  world.Step();
  EXPECT_NEAR(tail.transform.LocalPosition().x, -0.75f, 1e-4f);
  animator.SetBool("Mirror", false);
  world.Step();
  EXPECT_NEAR(tail.transform.LocalPosition().x, 1.0f, 1e-4f);
}

// Runs a callback once from inside a frame, so that a test can change the scene while the world is
// updating.
class Spawner : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The callback is taken out before it is called, so the next frame finds none; otherwise every
    // frame would add another Animator.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

// The first step adds the animator from within Update, and the scale must still be 1 after it.
// Only the second step plays the state and writes the keyed scale of 2.
TEST(AnimatorCodeTest, AnAnimatorAddedDuringAFrameStartsInTheNext) {
  World world;
  SceneObject& o = world.CreateObject("Late");
  auto controller = std::make_shared<AnimatorController>();
  auto clip = std::make_shared<AnimationClip>();
  clip->tracks.push_back({"", EAnimatedProperty::LocalScale, "", {{0, Vec4(2)}}});
  controller->AddState("Big", clip);
  o.AddComponent<Spawner>().onUpdate = [&] { o.AddComponent<Animator>().SetController(controller); };
  world.Step();
  EXPECT_EQ(o.transform.LocalScale(), Vec3(1));
  world.Step();
  EXPECT_EQ(o.transform.LocalScale(), Vec3(2));
}

}  // namespace

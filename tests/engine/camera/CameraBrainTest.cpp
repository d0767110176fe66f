/*
 * Drives a CameraBrain through whole frames and checks which VirtualCamera it picks and how it
 * moves the real camera there. Tests add virtual cameras, change priorities, poses or enabled
 * state, and then call Step or Run, because the choice and the blend are observed after a frame
 * has run. A switch is seen at weight 0 in its first frame, so a blend is half way only after five
 * steps from the change. The fixture's cameraActivated listener writes switches into activations
 * as "incoming <- outgoing" text, so comparing the whole list also catches surplus events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "tests/support/Near.h"

using namespace engine;

namespace {

// A null camera reads as "none", so a switch to or from nothing can be compared as text like the
// others.
std::string NameOf(const VirtualCamera* camera) { return camera ? camera->gameObject.name : "none"; }

// A brain on the main camera and quarter-second frames, so its 2 s blend takes eight frames.
class CameraBrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.fixedDelta = 0.25f;
    brainObject.tag = "MainCamera";
    // Subscribed before a test takes its first step, so the very first activation, with no
    // outgoing camera, is recorded too.
    brain.cameraActivated.Add([this](VirtualCamera* incoming, VirtualCamera* outgoing) {
      activations.push_back(NameOf(incoming) + " <- " + NameOf(outgoing));
    });
  }

  VirtualCamera& AddVirtualCamera(const std::string& name, int priority, Vec3 position, float fov = 60.0f) {
    SceneObject& o = world.CreateObject(name);
    o.transform.SetPosition(position);
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.SetPriority(priority);
    v.lens.fieldOfView = fov;
    return v;
  }

  // Must stay the first member: members are initialised in declaration order, and the references
  // below are created from this world.
  World world;
  SceneObject& brainObject = world.CreateObject("Main Camera");
  Camera& camera = brainObject.AddComponent<Camera>();
  CameraBrain& brain = brainObject.AddComponent<CameraBrain>();
  std::vector<std::string> activations;
};

TEST_F(CameraBrainTest, ShowsTheHighestPriority) {
  AddVirtualCamera("Low", 5, Vec3(0));
  // Added between the two lower ones, so a brain that took the first or the last camera created
  // would fail.
  VirtualCamera& high = AddVirtualCamera("High", 20, Vec3(1, 2, 3));
  AddVirtualCamera("Mid", 10, Vec3(0));
  world.Step();
  EXPECT_EQ(brain.ActiveVirtualCamera(), &high);
  EXPECT_FALSE(brain.IsBlending());  // the first camera is a cut
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(1, 2, 3)));
  EXPECT_EQ(activations, (std::vector<std::string>{"High <- none"}));
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheMostRecentlyActivated) {
  VirtualCamera& a = AddVirtualCamera("A", 10, Vec3(0));
  VirtualCamera& b = AddVirtualCamera("B", 10, Vec3(0));
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* live;
  };
  // Rows build on the state left by the rows before. When B is raised to 11, A is still at 10 and
  // C at 9; when B then drops to 1, A wins with 10 over 9. "Enabled last" does nothing because B
  // was already added after A.
  const Step steps[] = {
      {"enabled last", [] {}, "B"},
      {"enabled again",
       [&] {
         // Off and on within one frame: the brain never steps while A is off, so it is the act of
         // enabling that moves A ahead of B.
         a.SetEnabled(false);
         a.SetEnabled(true);
       },
       "A"},
      {"priority set to the same value", [&] { b.SetPriority(10); }, "B"},
      {"prioritised", [&] { a.Prioritize(); }, "A"},
      {"a lower priority enabled later", [&] { AddVirtualCamera("C", 9, Vec3(0)); }, "A"},
      {"priority raised past the others", [&] { b.SetPriority(11); }, "B"},
      {"priority lowered below the others", [&] { b.SetPriority(1); }, "A"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    world.Step();
    EXPECT_EQ(NameOf(brain.ActiveVirtualCamera()), s.live);
  }
}

TEST_F(CameraBrainTest, EaseInOutIsHalfAtHalfTimeAndFlatAtTheEnds) {
  // The values fit 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. The input 2 checks the
  // clamp, since the bare polynomial would give 12 - 16 = -4.
  const std::pair<float, float> cases[] = {{0.0f, 0.0f},      {0.25f, 0.15625f}, {0.5f, 0.5f},
                                           {0.75f, 0.84375f}, {1.0f, 1.0f},      {2.0f, 1.0f}};
  for (const auto& [t, eased] : cases) EXPECT_FLOAT_EQ(CameraBrain::EaseInOut(t), eased) << t;
}

TEST_F(CameraBrainTest, BlendsPositionRotationAndFieldOfViewFromThePoseWhenTheBlendBegan) {
  VirtualCamera& from = AddVirtualCamera("From", 10, Vec3(0, 0, 0), 40.0f);
  // Makes "From" live first; without this step "To" would be the first camera shown and would cut
  // instead of blending.
  world.Step();
  VirtualCamera& to = AddVirtualCamera("To", 20, Vec3(8, 4, 0), 80.0f);
  to.transform.SetRotation(Euler(0, 90, 0));

  world.Step();  // the change is seen: weight 0
  EXPECT_TRUE(brain.IsBlending());
  EXPECT_EQ(brain.ActiveVirtualCamera(), &to);
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(0)));

  from.transform.SetPosition(Vec3(-100, 0, 0));  // the blend starts from a snapshot, not the live outgoing pose
  world.Run(2);                                  // 0.5 s of 2
  // A quarter of the time eases to 0.15625, so the camera is at (1.25, 0.625, 0). Had the blend
  // followed the moved outgoing camera, x would be -100 + 108 * 0.15625, about -83.
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(8, 4, 0) * 0.15625f));
  world.Run(2);  // half time
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(4, 2, 0)));
  EXPECT_NEAR(camera.fieldOfView, 60.0f, 1e-4f);
  EXPECT_NEAR(Angle(brainObject.transform.Rotation(), Euler(0, 45, 0)), 0.0f, 1e-2f);

  // Seven quarter-second frames after the change make 1.75 s, still short of 2; the eighth ends
  // the blend exactly on the target.
  world.Run(3);
  EXPECT_TRUE(brain.IsBlending());
  world.Step();
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(8, 4, 0)));
  EXPECT_NEAR(camera.fieldOfView, 80.0f, 1e-4f);
}

TEST_F(CameraBrainTest, ABlendInterruptedStartsAgainFromWhereTheCameraIs) {
  VirtualCamera& a = AddVirtualCamera("A", 10, Vec3(0));
  world.Step();
  VirtualCamera& b = AddVirtualCamera("B", 20, Vec3(10, 0, 0));
  // The first of the five steps only notices B at weight 0; the other four advance 1 s of the 2 s
  // blend.
  world.Run(5);  // half way: x = 5
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(5, 0, 0)));
  b.SetEnabled(false);
  world.Step();
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);
  EXPECT_TRUE(brain.IsBlending());
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(5, 0, 0)));  // no jump
  // The new blend runs from x = 5 to A at 0 over the full 2 s, so 1 s later it is half way, at
  // 2.5.
  world.Run(4);
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(2.5f, 0, 0)));
}

TEST_F(CameraBrainTest, ActivatedEventNamesIncomingAndOutgoing) {
  AddVirtualCamera("Table", 10, Vec3(0));
  world.Step();
  VirtualCamera& closeUp = AddVirtualCamera("CloseUp", 20, Vec3(0));
  world.Step();
  world.Step();  // no change, no event
  closeUp.SetEnabled(false);
  world.Step();
  // Table is the live camera again at this point, so this takes away the brain's current choice by
  // destruction, not by disabling.
  world.DestroyImmediate(*world.Find("Table"));
  world.Step();
  // Three entries only: a live camera that was destroyed leaves no "none <- Table" event, unlike
  // one that was disabled, and the brain must report null rather than keep a pointer to it.
  EXPECT_EQ(activations, (std::vector<std::string>{"Table <- none", "CloseUp <- Table", "Table <- CloseUp"}));
  EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraBrainTest, LosingEveryVirtualCameraLeavesTheCameraWhereItIs) {
  VirtualCamera& only = AddVirtualCamera("Only", 10, Vec3(3, 0, 0));
  world.Step();
  only.SetEnabled(false);
  world.Step();
  EXPECT_EQ(activations.back(), "none <- Only");
  EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(3, 0, 0)));
}

TEST_F(CameraBrainTest, ASwitchedOffBrainLeavesTheCameraAlone) {
  VirtualCamera& a = AddVirtualCamera("A", 10, Vec3(1, 0, 0));
  world.Step();
  brain.SetEnabled(false);
  AddVirtualCamera("B", 20, Vec3(9, 0, 0));
  // Moves the camera the brain still names as active, to show that a disabled brain stops copying
  // poses as well as stopping the choice of B.
  a.transform.SetPosition(Vec3(2, 0, 0));
  world.Run(3);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(1, 0, 0)));
  EXPECT_EQ(activations.size(), 1u);

  brain.SetEnabled(true);
  world.Step();
  EXPECT_EQ(NameOf(brain.ActiveVirtualCamera()), "B");
  // The brain kept A as its active camera while off, so B arrives as a change between two cameras
  // and blends rather than cuts.
  EXPECT_TRUE(brain.IsBlending());
}

TEST_F(CameraBrainTest, ZeroBlendTimeCuts) {
  brain.defaultBlend = 0.0f;
  AddVirtualCamera("A", 10, Vec3(0));
  world.Step();
  AddVirtualCamera("B", 20, Vec3(6, 0, 0));
  // With no blend time the target pose must be reached in the same step that sees the change, with
  // no frame spent at weight 0.
  world.Step();
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(6, 0, 0)));
}

TEST_F(CameraBrainTest, BlendTimeIsScaledUnlessTheBrainIgnoresTimeScale) {
  for (const bool ignoreTimeScale : {false, true}) {
    SCOPED_TRACE(ignoreTimeScale);
    // A fresh world for each pass, so that the first pass's live camera and blend cannot carry
    // over; the fixture's own world is not used.
    World w;
    w.fixedDelta = 0.25f;
    // Scaled time stands still, so a blend that uses it stays at weight 0 and x remains 0.
    w.time.timeScale = 0.0f;
    SceneObject& o = w.CreateObject("Main Camera");
    o.AddComponent<Camera>();
    CameraBrain& b = o.AddComponent<CameraBrain>();
    b.ignoreTimeScale = ignoreTimeScale;
    SceneObject& a = w.CreateObject("A");
    a.AddComponent<VirtualCamera>();
    w.Step();
    SceneObject& far = w.CreateObject("B");
    far.transform.SetPosition(Vec3(10, 0, 0));
    far.AddComponent<VirtualCamera>().SetPriority(20);
    // One step notices B and four add 1 s of unscaled time, half of the default blend, which gives
    // x = 5 when the time scale is ignored.
    w.Run(5);
    EXPECT_NEAR(o.transform.Position().x, ignoreTimeScale ? 5.0f : 0.0f, 1e-4f);
  }
}

TEST_F(CameraBrainTest, FollowKeepsItsOffsetAndLookAtAimsAtTheTarget) {
  SceneObject& patient = world.CreateObject("Patient");
  SceneObject& heart = world.CreateObject("Heart");
  heart.transform.SetPosition(Vec3(0, 1, 5));
  VirtualCamera& v = AddVirtualCamera("Follow", 10, Vec3(0, 3, -4));
  // Follow is set while the patient is still at the origin, so the offset to keep is (0, 3, -4).
  // Moving the patient 2 along x afterwards must give (2, 3, -4).
  v.SetFollow(&patient.transform);
  v.SetLookAt(&heart.transform);
  patient.transform.SetPosition(Vec3(2, 0, 0));
  world.Step();
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(2, 3, -4)));
  EXPECT_TRUE(support::Near(brainObject.transform.Forward(), glm::normalize(Vec3(0, 1, 5) - Vec3(2, 3, -4))));

  world.DestroyImmediate(patient);
  world.Step();  // a destroyed target stops being followed
  EXPECT_TRUE(support::Near(brainObject.transform.Position(), Vec3(2, 3, -4)));
}

TEST_F(CameraBrainTest, LiveCameraReportsItself) {
  VirtualCamera& a = AddVirtualCamera("A", 10, Vec3(0));
  VirtualCamera& b = AddVirtualCamera("B", 5, Vec3(0));
  world.Step();
  EXPECT_TRUE(a.IsLive());
  EXPECT_FALSE(b.IsLive());
}

}  // namespace

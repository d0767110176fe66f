/*
 * Plays the shaving stage in a small simulated world, from the shaver gliding in to the last tuft
 * going. The fixture registers the stage, places camera and tool, and builds a patient with a
 * chosen number of tufts; a test then raises the level start and feeds pointer input or calls the
 * stage directly. Pointer input goes through the camera's screen projection, the shaver follows it
 * frame by frame, and tufts it meets are reported back as hidden renderers and a falling hair
 * count. Stage starts and completions land in a shared journal, whose order the tests compare. A
 * patient has to be built before the stage begins, since the helpers use the pointers set while
 * building.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/HairHandler.h"
#include "game/operations/cutting/Shave.h"
#include "game/operations/cutting/ShaverController.h"
#include "game/tools/ToolManager.h"
#include "tests/game/operations/StageTestParts.h"
#include "tests/support/Near.h"

namespace {

using namespace Orvanta;
using engine::Vec2;
using engine::Vec3;
using OperationTools::ShaverController;

// A flat patient of 2 x 2 units in the xz plane seen from straight above, tufts of hair standing
// on it in a row along x, the shaver on a tray beside it and a limit box of 1.2 x 1.2 round the
// middle. Frames of 1/50 s, one physics step each.
class ShaveTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;
  // Half the side of the limit box, so the shaver's centre may range from -0.6 to 0.6 in x and in
  // z.
  static constexpr float LIMIT = 0.6f;
  static constexpr float TRAY_HEIGHT = 0.5f;
  // 52 frames of 0.02 s make 1.04 s: the one-second glide and two frames to spare.
  static constexpr int GLIDE_FRAMES = 52;

  void SetUp() override {
    world.fixedDelta = FRAME;
    Fruit::RegisterOperation<Shave>(EOperationType::Shave);
    stagetest::JournalStageEvents(journal);

    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<engine::Camera>();
    eye.transform.SetPosition(Vec3(0.0f, 4.0f, 0.0f));
    eye.transform.LookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));  // screen up is +Z, screen right +X

    engine::SceneObject& managerObject = world.CreateObject("ToolManager");
    managerObject.SetActive(false);  // no tray to fill: the test brings its one tool
    ToolManager::instance = managerObject.AddComponent<ToolManager>();
    ToolManager::instance->mainCamera = camera;

    engine::SceneObject& tool = world.CreateObject("Shaver");
    // Inactive while it is put together, so that the controller first becomes active with its
    // body, trigger and tray position in place.
    tool.SetActive(false);
    tool.transform.SetPosition(Vec3(1.5f, TRAY_HEIGHT, 0.0f));
    auto& body = tool.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& head = tool.AddComponent<engine::SphereCollider>();
    head.isTrigger = true;
    head.SetRadius(0.08f);
    shaver = &tool.AddComponent<ShaverController>();
    tool.SetActive(true);
  }

  void TearDown() override {
    // The level events are static and outlive the fixture, while the journal they write to dies
    // with it; left in place, they would carry over into the next test.
    LevelManager::ClearStaticEvents();
    Fruit::ClearOperationTable();
    ToolManager::instance.Reset();
  }

  // Builds the patient inactive and wakes it once the hair groups, skin and limit box are
  // assigned, then runs one frame. The tufts vector keeps the same order as hairGroups, so index i
  // means the same tuft in both.
  void BuildPatient(int hairCount) {
    engine::SceneObject& root = world.CreateObject("TestBanana");
    root.SetActive(false);
    fruit = &root.AddComponent<Fruit>();
    shave = &root.AddComponent<Shave>();
    fruit->onSetFaceAnimation.Add([this](SFaceAnim face) { faces.push_back(face); });

    engine::SceneObject& bodyObject = world.CreateObject("Body", &root);
    bodyObject.layer = Constants::FRUIT_LAYER;
    auto mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Plane(2.0f, 2.0f, 4, 4));
    // Collider and renderer take the same triangles, so the surface the shaver can ride is the one
    // that is drawn, flat at y = 0.
    bodyObject.AddComponent<engine::MeshCollider>().SetTriangles(mesh->positions, mesh->indices);
    auto& skin = bodyObject.AddComponent<engine::SkinnedMeshRenderer>();
    skin.SetSharedMesh(mesh);
    fruit->fruitSkinnedMesh = skin;

    auto tuftMesh = std::make_shared<engine::Mesh>(content::MeshFactory::Box(Vec3(0.04f)));
    for (int i = 0; i < hairCount; ++i) {
      // Spreads the row evenly from -0.5 to 0.5: five tufts stand at -0.5, -0.25, 0, 0.25 and 0.5.
      // A single tuft goes to the middle, as the division by hairCount - 1 would otherwise be by
      // zero.
      const float x = hairCount == 1 ? 0.0f : -0.5f + static_cast<float>(i) / static_cast<float>(hairCount - 1);
      engine::SceneObject& hair = MakeTuft(root, "Hair" + std::to_string(i), Vec3(x, 0.02f, 0.0f), tuftMesh);
      shave->hairGroups.push_back(hair);
      tufts.push_back(&hair);
    }
    engine::SceneObject& limit = world.CreateObject("ShaveLimit", &root);
    auto& box = limit.AddComponent<engine::MeshRenderer>();
    // The box is 0.1 high and centred on the patient's origin, which puts its top at y = 0.05, the
    // height the glide test adds the clearance to.
    box.mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Box(Vec3(2.0f * LIMIT, 0.1f, 2.0f * LIMIT)));
    box.SetEnabled(false);
    shave->shaveLimitMesh = box;
    root.SetActive(true);
    Step();
  }

  engine::SceneObject& MakeTuft(engine::SceneObject& parent, const std::string& name, Vec3 at,
                                const std::shared_ptr<engine::Mesh>& mesh) {
    engine::SceneObject& hair = world.CreateObject(name, &parent);
    hair.tag = ShaverController::HAIR_TAG;
    hair.transform.SetPosition(at);
    hair.AddComponent<engine::MeshRenderer>().mesh = mesh;
    auto& collider = hair.AddComponent<engine::SphereCollider>();
    collider.isTrigger = true;
    collider.SetRadius(0.03f);
    return hair;
  }

  // The first stage of a level: prepared when the patient arrives, begun by the level start,
  // the shaver in its place a second later.
  void BeginStage() {
    fruit->Init({EOperationType::Shave});
    LevelManager::OnLevelStartEvent.Raise();
    Step(GLIDE_FRAMES);
  }

  Vec2 Screen(Vec3 point) const {
    const Vec3 screen = camera->WorldToScreenPoint(point);
    return Vec2(screen.x, screen.y);
  }
  void Step(int frames = 1) { world.Run(frames); }
  void Press(Vec3 point) {
    // Remembered in world space, because Stroke starts from here and Release lifts at the same
    // spot.
    finger = point;
    world.input.PushMouseDown(Screen(point));
    Step();
  }
  void MoveTo(Vec3 point) {
    finger = point;
    world.input.PushMouseMove(Screen(point));
    Step();
  }
  void Stroke(Vec3 offset, int frames = 10) {
    // Copied first, since MoveTo overwrites finger on each pass. Measuring every step from this
    // fixed start makes the last one land exactly on start plus offset.
    const Vec3 from = finger;
    for (int i = 1; i <= frames; ++i) MoveTo(from + offset * (static_cast<float>(i) / static_cast<float>(frames)));
  }
  void Release() {
    world.input.PushMouseUp(Screen(finger));
    Step();
  }
  // The finger's point on the shaver's plane moves by `offset` when the screen point does.
  Vec3 OnPlane(Vec3 groundPoint) const { return Vec3(groundPoint.x, TRAY_HEIGHT, groundPoint.z); }

  bool Shown(int i) const { return tufts[static_cast<size_t>(i)]->GetComponent<engine::MeshRenderer>()->Enabled(); }
  Vec3 ShaverAt() const { return shaver->transform.Position(); }
  bool Completed() const { return !journal.empty() && journal.back() == "complete Shave"; }

  engine::World world;
  engine::Camera* camera = nullptr;
  ShaverController* shaver = nullptr;
  Fruit* fruit = nullptr;
  Shave* shave = nullptr;
  std::vector<engine::SceneObject*> tufts;
  std::vector<std::string> journal;
  std::vector<SFaceAnim> faces;
  Vec3 finger{0.0f};
};

using Lines = std::vector<std::string>;

TEST_F(ShaveTest, TheShaverGlidesInOverTheLimitBoxAndWaitsForATouch) {
  BuildPatient(10);
  fruit->Init({EOperationType::Shave});
  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_EQ(journal, Lines{"start Shave"});
  EXPECT_FALSE(shaver->IsActive());
  Step(GLIDE_FRAMES);
  EXPECT_TRUE(shaver->IsActive());
  EXPECT_NEAR(ShaverAt().x, 0.0f, 1e-3f);
  EXPECT_NEAR(ShaverAt().z, 0.0f, 1e-3f);
  EXPECT_NEAR(ShaverAt().y, 0.05f + ShaverController::HOVER_CLEARANCE, 1e-3f);  // above the box's top
  EXPECT_EQ(shave->HairLeft(), 10);
}

// Done once at most 15 % of the groups stand: the group that brings them there ends the stage and
// the rest go with it.
struct DoneCase {
  int groups;
  int shavedWhenDone;
};

// GoogleTest finds this by argument-dependent lookup and prints the group count for a parameter
// instead of its raw bytes.
void PrintTo(const DoneCase& c, std::ostream* os) { *os << c.groups << " groups"; }

class ShaveDoneTest : public ShaveTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(ShaveDoneTest, TheStageEndsWhenFifteenPercentAreLeft) {
  const DoneCase c = GetParam();
  BuildPatient(c.groups);
  BeginStage();
  // Reports groups straight to the stage, without shaver or physics, so the count is exact. It
  // stops one short of the end: with 20 groups, 16 are gone and 4 remain, which is 20 % and still
  // too many.
  for (int i = 0; i < c.shavedWhenDone - 1; ++i) shave->CheckHairGroup(*tufts[static_cast<size_t>(i)]);
  EXPECT_FALSE(Completed());
  EXPECT_EQ(shave->HairLeft(), c.groups - c.shavedWhenDone + 1);
  shave->CheckHairGroup(*tufts[static_cast<size_t>(c.shavedWhenDone - 1)]);
  EXPECT_EQ(journal, (Lines{"start Shave", "complete Shave"}));
  EXPECT_EQ(shave->HairLeft(), 0);
  EXPECT_FALSE(shaver->IsActive());
}

// 20 groups end with 3 left, exactly 15 %, so the limit itself counts as done. With 10, two left
// would be 20 % and one is 10 %; with 7, two left are about 29 % and one about 14 %. A single
// group has to go itself.
INSTANTIATE_TEST_SUITE_P(Groups, ShaveDoneTest,
                         ::testing::Values(DoneCase{20, 17}, DoneCase{10, 9}, DoneCase{7, 6}, DoneCase{1, 1}));

TEST_F(ShaveTest, AGroupShavedAgainIsNotCountedAgain) {
  BuildPatient(10);
  BeginStage();
  // Twelve reports exceed the nine that would finish ten groups, so counting repeats would
  // complete the stage here.
  for (int i = 0; i < 12; ++i) shave->CheckHairGroup(*tufts[0]);
  EXPECT_EQ(shave->HairLeft(), 9);
  EXPECT_FALSE(Completed());
}

TEST_F(ShaveTest, ATaggedObjectOutsideTheStageIsHiddenButNeverCounted) {
  BuildPatient(10);
  BeginStage();
  auto mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Box(Vec3(0.04f)));
  // Carries the hair tag and hangs under the patient, but is not in hairGroups, which is what
  // decides whether it counts.
  engine::SceneObject& stray = MakeTuft(shave->gameObject, "Stray", Vec3(0.4f, 0.02f, 0.4f), mesh);
  shave->CheckHairGroup(stray);
  EXPECT_FALSE(stray.GetComponent<engine::MeshRenderer>()->Enabled());
  EXPECT_EQ(shave->HairLeft(), 10);
}

TEST_F(ShaveTest, DraggingOverTheTuftsShavesThemAndEndsTheStage) {
  BuildPatient(5);
  BeginStage();
  // Anywhere on the screen: the shaver copies the finger's motion, not its place.
  Press(OnPlane(Vec3(0.3f, 0.0f, -0.5f)));
  EXPECT_TRUE(shaver->IsWorking());
  // Takes the shaver from the middle to x = -0.55, past the tufts at -0.5 and -0.25, while the one
  // at 0.25 lies on the other side.
  Stroke(Vec3(-0.55f, 0.0f, 0.0f));
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(3));
  EXPECT_TRUE(shaver->IsParticleShown());
  EXPECT_NEAR(ShaverAt().y, 0.05f, 0.02f);  // riding the skin
  // Sweeps back from -0.55 to 0.55 over the whole row. Twenty frames keep the earlier pace of
  // 0.055 a frame, less than the 0.11 at which head and tuft radii touch, so no tuft is jumped
  // over. With five tufts one left is 20 %, so every one has to be met.
  Stroke(Vec3(1.1f, 0.0f, 0.0f), 20);
  EXPECT_EQ(journal, (Lines{"start Shave", "complete Shave"}));
  EXPECT_EQ(shave->HairLeft(), 0);
}

// Wherever the finger goes, the shaver stays inside the limit box, in x and in z.
class ShaveLimitTest : public ShaveTest, public ::testing::WithParamInterface<Vec3> {};

TEST_P(ShaveLimitTest, TheShaverNeverLeavesItsBox) {
  BuildPatient(10);
  BeginStage();
  Press(OnPlane(Vec3(0.0f, 0.0f, 0.0f)));
  // Asks for 1.5 units where the box allows 0.6, so the clamp has to act on the way.
  Stroke(GetParam(), 30);
  const Vec3 at = ShaverAt();
  EXPECT_LE(std::abs(at.x), LIMIT + 1e-4f);
  EXPECT_LE(std::abs(at.z), LIMIT + 1e-4f);
  const Vec3 direction = glm::normalize(GetParam());
  // The dot product measures how far the shaver went in the stroke's direction, giving +0.6 for a
  // negative direction too. It rules out a shaver that stays inside merely by not moving.
  EXPECT_NEAR(glm::dot(Vec3(at.x, 0.0f, at.z), direction), LIMIT, 1e-3f);  // pressed against the side
}

INSTANTIATE_TEST_SUITE_P(Directions, ShaveLimitTest,
                         ::testing::Values(Vec3(1.5f, 0, 0), Vec3(-1.5f, 0, 0), Vec3(0, 0, 1.5f), Vec3(0, 0, -1.5f)));

TEST_F(ShaveTest, LiftingRaisesTheShaverAndTheNextTouchTakesItDownAgain) {
  BuildPatient(10);
  BeginStage();
  Press(OnPlane(Vec3(0.0f)));
  Stroke(Vec3(0.0f, 0.0f, 0.3f));
  Release();
  EXPECT_FALSE(shaver->IsWorking());
  EXPECT_FALSE(shaver->IsParticleShown());
  // 0.6 s without a touch, time for the shaver to rise back to its hover height.
  Step(30);
  EXPECT_NEAR(ShaverAt().y, shaver->HoverHeight(), 1e-3f);
  Press(OnPlane(Vec3(0.0f)));
  Stroke(Vec3(0.0f, 0.0f, -0.2f));
  EXPECT_NEAR(ShaverAt().y, 0.05f, 0.02f);
}

TEST_F(ShaveTest, OffThePatientTheShaverGlidesOnAtItsHeight) {
  BuildPatient(10);
  BeginStage();
  Press(OnPlane(Vec3(0.0f, 0.0f, 0.3f)));
  Stroke(Vec3(0.0f, 0.0f, 0.1f));
  const float onSkin = ShaverAt().y;
  // Takes the skin's collider away with its object while the finger is still down, so the next
  // stroke finds no surface to follow.
  fruit->fruitSkinnedMesh->gameObject.SetActive(false);  // nothing under it any more
  Stroke(Vec3(0.0f, 0.0f, 0.2f));
  EXPECT_NEAR(ShaverAt().y, onSkin, 1e-4f);
}

TEST_F(ShaveTest, AfterTheLevelEndsTheShaverIgnoresTouches) {
  BuildPatient(10);
  BeginStage();
  LevelManager::OnLevelCompleteEvent.Raise(0, {});
  const Vec3 before = ShaverAt();
  Press(OnPlane(Vec3(0.0f)));
  Stroke(Vec3(-0.5f, 0.0f, 0.0f));
  // Compared exactly, without a tolerance: the shaver must not drift at all, though the stroke
  // would have led it over tufts.
  EXPECT_EQ(ShaverAt(), before);
  EXPECT_EQ(shave->HairLeft(), 10);
}

TEST_F(ShaveTest, APatientWithoutHairIsDoneAsSoonAsTheStageStarts) {
  BuildPatient(0);
  BeginStage();
  EXPECT_EQ(journal, (Lines{"start Shave", "complete Shave"}));
}

TEST_F(ShaveTest, ALevelThatDoesNotShaveShowsNoHair) {
  BuildPatient(4);
  // Called directly with a list that lacks Shave, without Init or a level start, so the hiding
  // must come from this check alone.
  shave->CheckOperationState({EOperationType::Slice, EOperationType::Stitch});
  EXPECT_EQ(shave->HairLeft(), 0);
  EXPECT_FALSE(Shown(0));
}

}  // namespace

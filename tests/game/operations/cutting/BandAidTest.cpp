/*
 * Plays the band-aid stage with simulated finger strokes on a small patient built in code. World
 * points are projected through the camera and pushed as mouse input; travel towards the end point
 * adds to the band-aid's time, and the stage completes once the band-aid is stuck. The order
 * matters: Init first, then the drop, then strokes, since strokes made during the drop are
 * ignored. Results are read from the two controllers, the haptics record and the journal of stage
 * events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/BandAid.h"
#include "game/operations/cutting/BandAidController.h"
#include "game/operations/cutting/StitchController.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using namespace Orvanta;
using engine::Vec2;
using engine::Vec3;

// A flat patient of 2 x 2 units in the xz plane seen from straight above, the scene's stitch
// controller and a band-aid lying along x from -0.4 (where strokes begin) to 0.4.
class BandAidTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.05f;
  // At 0.05 s a frame this is 1.05 s of world time.
  static constexpr int PAUSE_FRAMES = 21;  // the band-aid's drop
  const Vec3 START{-0.4f, 0.0f, 0.0f};
  const Vec3 END{0.4f, 0.0f, 0.0f};

  void SetUp() override {
    world.fixedDelta = FRAME;
    engine::Haptics::Instance().SetEnabled(true);
    // The haptics object is shared by the whole process, so pulses recorded by an earlier test
    // have to be dropped.
    engine::Haptics::Instance().ClearRecord();
    Fruit::RegisterOperation<BandAid>(EOperationType::BandAid);
    stagetest::JournalStageEvents(journal);
    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<engine::Camera>();
    eye.transform.SetPosition(Vec3(0.0f, 4.0f, 0.0f));
    // The view runs straight down the y axis, so y cannot serve as the up direction; an explicit
    // one is needed to fix how the screen is turned.
    eye.transform.LookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));  // screen up is +Z, screen right +X
    controller = &world.CreateObject("StitchController").AddComponent<StitchController>();

    engine::SceneObject& root = world.CreateObject("TestTomato");
    // Kept off until the mesh, the controller, the points and the axis are all set, so that the
    // stage's first frame finds them in place.
    root.SetActive(false);
    fruit = &root.AddComponent<Fruit>();
    bandAid = &root.AddComponent<BandAid>();
    engine::SceneObject& bodyObject = world.CreateObject("Body", &root);
    bodyObject.layer = Constants::FRUIT_LAYER;
    auto mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Plane(2.0f, 2.0f, 4, 4));
    // Adds the blend shape that the wound test below addresses as index 0.
    content::MeshShaping::AddSwelling(*mesh, "Wound", Vec3(0.0f), 0.3f, 0.05f);
    bodyObject.AddComponent<engine::MeshCollider>().SetTriangles(mesh->positions, mesh->indices);
    body = &bodyObject.AddComponent<engine::SkinnedMeshRenderer>();
    body->SetSharedMesh(mesh);
    fruit->fruitSkinnedMesh = body;

    plasterObject = &world.CreateObject("BandAid", &root);
    plaster = &plasterObject->AddComponent<BandAidController>();
    bandAid->bandAidController = plaster;
    bandAid->startPoint = world.CreateObject("Start", plasterObject).transform;
    bandAid->endPoint = world.CreateObject("End", plasterObject).transform;
    // Local positions under the band-aid's own object, so both points move along with it.
    bandAid->startPoint->SetLocalPosition(START);
    bandAid->endPoint->SetLocalPosition(END);
    bandAid->axis = EDragAxis::X;
    // No wound shape by default; the test that needs one sets index 0 before the stage begins.
    bandAid->woundBlendShapeIndex = -1;
    root.SetActive(true);
    Step();  // the stage's first frame hides the band-aid
  }

  // The journal's handlers hold a reference to a member of this fixture, so the static events must
  // be cleared before it is destroyed. The operation table is static too and would carry over into
  // the next test.
  void TearDown() override {
    LevelManager::ClearStaticEvents();
    Fruit::ClearOperationTable();
  }

  // A later stage of a level: the patient initialises it directly.
  void BeginStage() { bandAid->Init(*fruit); }
  void BeginStageAndWaitForTheDrop() {
    BeginStage();
    Step(PAUSE_FRAMES);
  }

  Vec2 Screen(Vec3 point) const {
    const Vec3 screen = camera->WorldToScreenPoint(point);
    return Vec2(screen.x, screen.y);
  }
  void Step(int frames = 1) { world.Run(frames); }
  // Remembers the point, because Stroke starts from it and Release lifts the finger there.
  void Press(Vec3 point) {
    finger = point;
    world.input.PushMouseDown(Screen(point));
    Step();
  }
  // Moves the finger in equal steps, one a frame. Counting from 1 makes the last step land exactly
  // on the offset, and since the finger's place is kept, a second stroke would go on from there.
  void Stroke(Vec3 offset, int frames = 8) {
    const Vec3 from = finger;
    for (int i = 1; i <= frames; ++i) {
      finger = from + offset * (static_cast<float>(i) / static_cast<float>(frames));
      world.input.PushMouseMove(Screen(finger));
      Step();
    }
  }
  void Release() {
    world.input.PushMouseUp(Screen(finger));
    Step();
  }

  engine::World world;
  engine::Camera* camera = nullptr;
  StitchController* controller = nullptr;
  Fruit* fruit = nullptr;
  BandAid* bandAid = nullptr;
  engine::SkinnedMeshRenderer* body = nullptr;
  engine::SceneObject* plasterObject = nullptr;
  BandAidController* plaster = nullptr;
  std::vector<std::string> journal;
  Vec3 finger{0.0f};
};

using Lines = std::vector<std::string>;

TEST_F(BandAidTest, TheBandAidWaitsHiddenThenDropsOntoItsPlaceAndRocks) {
  EXPECT_FALSE(plasterObject->ActiveSelf());
  BeginStage();
  EXPECT_EQ(journal, Lines{"start BandAid"});
  EXPECT_TRUE(plasterObject->ActiveSelf());
  EXPECT_NEAR(plasterObject->transform.LocalPosition().y, BandAidController::DROP_HEIGHT, 1e-4f);
  EXPECT_TRUE(controller->IsActive());
  EXPECT_EQ(controller->GetDirection(), 1.0f);  // from the start point towards the end point
  Step(PAUSE_FRAMES);
  EXPECT_NEAR(plasterObject->transform.LocalPosition().y, 0.0f, 1e-4f);
  EXPECT_TRUE(plaster->IsWiggling());
  EXPECT_TRUE(bandAid->IsStarted());
  // 0.8 is the length of the span, from -0.4 to 0.4.
  EXPECT_NEAR(bandAid->AnimTimePerMove(), 0.8f / BandAid::MOVES_PER_SPAN, 1e-5f);
}

// A stroke the span's length presses 2.5 of the motion's 3.14 on; past 2.826 it is stuck.
struct StrokeCase {
  float travel;  // of the span, toward the end point
  float motion;  // the band-aid's accumulated time
  bool stuck;
};

void PrintTo(const StrokeCase& c, std::ostream* os) { *os << "travel " << c.travel; }

class BandAidStrokeTest : public BandAidTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(BandAidStrokeTest, StrokesAlongTheSpanPressTheBandAidOn) {
  const StrokeCase c = GetParam();
  BeginStageAndWaitForTheDrop();
  // The press lies 0.1 before the start point, which shows that the distance covered counts and
  // not the place reached. With travel 0.5 the finger goes from -0.5 to -0.1, half the span, for
  // 1.25 of motion. With 1.2 it covers 0.96, which gives 3.0, past the 2.826 at which the band-aid
  // sticks.
  Press(START - Vec3(0.1f, 0.0f, 0.0f));
  Stroke((END - START) * c.travel, 16);
  EXPECT_NEAR(plaster->CurrentTime(), c.motion, 0.02f);
  EXPECT_EQ(plaster->IsStuck(), c.stuck);
  EXPECT_FALSE(plaster->IsWiggling());
  EXPECT_EQ(journal.back(), c.stuck ? "complete BandAid" : "start BandAid");
}

INSTANTIATE_TEST_SUITE_P(Travel, BandAidStrokeTest,
                         ::testing::Values(StrokeCase{0.5f, 1.25f, false}, StrokeCase{1.0f, 2.5f, false},
                                           StrokeCase{1.2f, 3.0f, true}));

TEST_F(BandAidTest, StrokesTheOtherWayOrARestingFingerPressNothing) {
  BeginStageAndWaitForTheDrop();
  Press(END);
  Stroke(START - END);
  // The finger is still down here, so these five frames are the resting finger of the test's name.
  Step(5);
  EXPECT_EQ(plaster->CurrentTime(), 0.0f);
  EXPECT_TRUE(plaster->IsWiggling());
}

TEST_F(BandAidTest, StrokesDuringTheDropCountForNothing) {
  BeginStage();
  Press(START);
  // The press and six moves take seven frames, well inside the 21 of the drop, so a full-span
  // stroke that would otherwise add 2.5 adds nothing.
  Stroke(END - START, 6);
  EXPECT_EQ(plaster->CurrentTime(), 0.0f);
}

TEST_F(BandAidTest, ShortStrokesAddUpAndTheStageEndsOnceWithTheBandAidFlat) {
  BeginStageAndWaitForTheDrop();
  // Each stroke adds 1.25: two make 2.5, still loose, and the third passes 2.826 about a quarter
  // of the way along. The rest of that stroke and its release must not complete the stage a second
  // time.
  for (int i = 0; i < 3; ++i) {
    Press(START);
    Stroke((END - START) * 0.5f);
    Release();
  }
  EXPECT_EQ(journal, (Lines{"start BandAid", "complete BandAid"}));
  // Compared exactly: the motion has to finish at its end even though the strokes stopped adding
  // at some point between 2.826 and 3.14.
  EXPECT_EQ(plaster->MotionTime(), 1.0f);
  EXPECT_TRUE(plasterObject->ActiveSelf());  // it stays on the patient
  // Nothing reads strokes any more: no stray pulses.
  EXPECT_FALSE(controller->IsActive());
  const size_t pulses = engine::Haptics::Instance().Recorded().size();
  Press(START);
  Stroke(END - START);
  EXPECT_EQ(engine::Haptics::Instance().Recorded().size(), pulses);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(BandAidTest, TheWoundUnderTheBandAidIsShownClosed) {
  // Both the index and the open weight have to be set before the stage begins, because Init is
  // what brings the weight from 100 down to 0.
  bandAid->woundBlendShapeIndex = 0;
  body->SetBlendShapeWeight(0, 100.0f);
  BeginStage();
  EXPECT_EQ(body->GetBlendShapeWeight(0), 0.0f);
}

}  // namespace

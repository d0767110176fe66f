/*
 * Covers the injection stage in three parts: the syringe's play with the points, the look of the
 * separate point effects, and the check of stage data. In the first, a test adds points to a
 * sleeping patient, starts the stage, places the needle over a point and holds the finger while
 * frames run; recording points keep the fractions and the journal keeps the stage events. The
 * effect cases drive Inject directly on single objects, with no syringe. The data cases need no
 * world and look at the error text alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/InjectionBinder.h"
#include "content/tools/SyringeTool.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/resources/JsonReader.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/grasping/ArtichokeLeafInjection.h"
#include "game/operations/grasping/CarambolaInjection.h"
#include "game/operations/grasping/CitronInjection.h"
#include "game/operations/grasping/Injection.h"
#include "game/operations/grasping/InjectionPointPainter.h"
#include "game/operations/grasping/PhysalisLeafInjection.h"
#include "game/operations/grasping/SyringeController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using namespace engine;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::IInject;
using Orvanta::Injection;
using Orvanta::LevelManager;
using Orvanta::OperationTools::SyringeController;
using ESyringeState = SyringeController::ESyringeState;

// The ball, the camera's aim and the points all use this centre, so moving it moves the whole
// scene together.
const Vec3 CENTRE(0.0f, 0.8f, 0.0f);
constexpr float RADIUS = 0.4f;
// Where the syringe starts, and also where it must be back after the last point.
const Vec3 TRAY(1.5f, 0.9f, 0.5f);

// A point that keeps every fraction it is shown.
class RecordingPoint : public IInject {
 public:
  std::vector<float> ratios;
  // Stores the fraction before handing it to the IInject base, and draws nothing, so what the
  // tests see comes from the syringe and the stage alone.
  void Inject(float r) override {
    ratios.push_back(r);
    Report(r);
  }
};

// Eighth-second frames; a camera in front of and above a ball-shaped patient on the fruit layer,
// the syringe on its tray, and injection points on the ball's top, far enough apart that the needle
// touches one at a time. The stage's start and completion are journalled.
class InjectionTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.125f;
  static constexpr int FLY_IN = 9;    // frames: 1 s and one to spare
  static constexpr int SWING = 8;     // frames: 1 s onto a point
  static constexpr int SYRINGE = 24;  // frames of held finger: one full syringe, 3 s

  void SetUp() override {
    Log::StartCapture();
    Fruit::RegisterOperation<Injection>(EOperationType::Injection);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;

    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 1.8f, -2.0f), CENTRE);

    stagetest::AddToolManager(world, *camera);

    SceneObject& tool = world.CreateObject("Syringe");
    // The syringe wakes only after its parts and controller have been attached.
    tool.SetActive(false);
    tool.transform.SetPosition(TRAY);
    content::SceneParts::Child(tool, "Model");
    content::SyringeTool::Attach(tool);
    tool.SetActive(true);
    syringe = tool.GetComponent<SyringeController>();

    root = &world.CreateObject("TestPatient");
    // Left inactive until StartStage, so that a test can add its points before the stage wakes and
    // counts them.
    root->SetActive(false);
    fruit = &root->AddComponent<Fruit>();
    SceneObject& body = world.CreateObject("Body", root);
    body.layer = Orvanta::Constants::FRUIT_LAYER;
    body.transform.SetPosition(CENTRE);
    body.AddComponent<SphereCollider>().SetRadius(RADIUS);
    injection = &root->AddComponent<Injection>();
  }

  // The operation table and events are static; a handler left behind would write to a journal that
  // no longer exists.
  void TearDown() override {
    Log::StopCapture();
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
  }

  // A point on the ball's top, `x` sideways and `z` back, its up along the skin's normal.
  RecordingPoint& AddPoint(float x, float z) {
    // Height of the ball above (x, z): for x = 0 and z = -0.1 it is sqrt(0.16 - 0.01), about
    // 0.387. The spot must lie within the radius, or the root is taken of a negative number.
    const Vec3 offset(x, std::sqrt(RADIUS * RADIUS - x * x - z * z), z);
    SceneObject& point = world.CreateObject("Point" + std::to_string(injection->injectionPoints.size()), root);
    point.transform.SetPosition(CENTRE + offset);
    // Turns the point's up axis outward along the radius; NeedleOver depends on this to find the
    // side from which the needle comes.
    point.transform.SetRotation(FromToRotation(Vec3(0, 1, 0), glm::normalize(offset)));
    point.tag = IInject::POINT_TAG;
    SphereCollider& collider = point.AddComponent<SphereCollider>();
    collider.isTrigger = true;
    collider.SetRadius(content::InjectionBinder::POINT_REACH);
    // The stage knows its points through this list, so being the patient's child is not enough.
    injection->injectionPoints.push_back(point.transform);
    return point.AddComponent<RecordingPoint>();
  }

  // Wakes the patient, gives it its stages and then starts the level, in that order. On return the
  // syringe has had 9 frames for its one-second flight.
  void StartStage() {
    root->SetActive(true);
    world.Step();
    fruit->Init({EOperationType::Injection});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(FLY_IN);
  }

  // The needle put just above a point, as if steered there: the next physics step meets it.
  void NeedleOver(const IInject& point) {
    // Offsets the syringe along the skin's normal, not straight up, so points on the slope are met
    // in the same way as one near the top.
    syringe->transform.SetPosition(point.transform.Position() + point.transform.Up() * 0.05f);
    world.Step();
  }

  // Just queues the press; the next step delivers it, so a following Run(SYRINGE) counts the frame
  // of the press as well. Lift takes its own step, and its effect is there on return.
  void Press() { world.input.PushMouseDown(Vec2(5.0f, 5.0f)); }
  void Lift() {
    world.input.PushMouseUp(Vec2(5.0f, 5.0f));
    world.Step();
  }

  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  World world;
  Camera* camera = nullptr;
  SyringeController* syringe = nullptr;
  SceneObject* root = nullptr;
  Fruit* fruit = nullptr;
  Injection* injection = nullptr;
  // Goes before the world does, being declared later, which is why TearDown has to clear the event
  // handlers first.
  std::vector<std::string> journal;
};

TEST_F(InjectionTest, TheSyringeFliesInOverThePatientAndTheStageStarts) {
  AddPoint(0.0f, -0.1f);
  StartStage();
  EXPECT_EQ(journal, std::vector<std::string>{"start Injection"});
  EXPECT_TRUE(syringe->IsActive());
  EXPECT_EQ(syringe->State(), ESyringeState::Move);
  EXPECT_TRUE(injection->IsStarted());
  EXPECT_EQ(syringe->MaxInjectionCount(), 1);
  EXPECT_LT(glm::distance(syringe->transform.Position(), injection->ReadyPosition()), 1e-3f);
}

TEST_F(InjectionTest, PointsAreInjectedInTurnEachCountedOnceAndTheStageCompletesOnce) {
  // The two points are 0.4 apart, so the needle over one does not touch the other.
  RecordingPoint& first = AddPoint(-0.2f, -0.1f);
  RecordingPoint& second = AddPoint(0.2f, -0.1f);
  StartStage();

  NeedleOver(first);
  EXPECT_EQ(syringe->State(), ESyringeState::Injection);
  world.Run(SWING);
  EXPECT_EQ(injection->CurrentPoint(), &first.transform);
  Press();
  // The plunger gains 5 a frame, so 24 frames bring it to the full 120.
  world.Run(SYRINGE);
  Lift();
  EXPECT_TRUE(first.IsFinished());
  EXPECT_TRUE(second.ratios.empty());  // the effect shows only where the syringe is
  EXPECT_EQ(injection->PointCount(), 1);
  EXPECT_EQ(injection->CurrentPoint(), nullptr);
  world.Run(FLY_IN);  // the syringe lifts off
  EXPECT_EQ(syringe->State(), ESyringeState::Move);
  EXPECT_FLOAT_EQ(syringe->CurrentBlendWeight(), 0.0f);

  NeedleOver(first);  // a finished point cannot be injected again
  EXPECT_EQ(syringe->State(), ESyringeState::Move);
  EXPECT_EQ(Count("complete Injection"), 0);

  NeedleOver(second);
  // The second point is the last, so here the finger is not lifted: the stage has to complete
  // while it is still held.
  world.Run(SWING);
  Press();
  world.Run(SYRINGE + 2);
  EXPECT_TRUE(second.IsFinished());
  EXPECT_EQ(injection->PointCount(), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"start Injection", "complete Injection"}));
  EXPECT_FALSE(syringe->IsActive());
  // The count starts again from zero with the stage's end, ready for another patient.
  EXPECT_EQ(syringe->CurrentInjectionCount(), 0);
  world.Run(FLY_IN);
  EXPECT_LT(glm::distance(syringe->transform.Position(), TRAY), 1e-3f);
}

TEST_F(InjectionTest, LiftingPausesThePlungerAndTheSyringeStaysOnThePoint) {
  RecordingPoint& point = AddPoint(0.0f, -0.1f);
  StartStage();
  NeedleOver(point);
  world.Run(SWING);
  Press();
  // Twelve of the 24 frames take the plunger to about half. The weight is read after the lift, so
  // the frame of the lift itself cannot upset the comparison.
  world.Run(SYRINGE / 2);
  Lift();
  const float weight = syringe->CurrentBlendWeight();
  const Vec3 where = syringe->transform.Position();
  world.Run(10);
  EXPECT_FLOAT_EQ(syringe->CurrentBlendWeight(), weight);
  EXPECT_EQ(syringe->State(), ESyringeState::Injection);
  EXPECT_LT(glm::distance(syringe->transform.Position(), where), 1e-4f);
  Press();
  // The other half and one frame to spare: this is enough only if the pause kept the progress
  // already made.
  world.Run(SYRINGE / 2 + 1);
  EXPECT_TRUE(point.IsFinished());
  EXPECT_EQ(Count("complete Injection"), 1);
}

TEST_F(InjectionTest, ALiftAndATapElsewhereDuringTheSwingLeaveTheSyringeOnThePointForTheNextPress) {
  RecordingPoint& point = AddPoint(0.0f, -0.1f);
  StartStage();
  Press();
  world.Step();
  NeedleOver(point);
  // Two of the eight swing frames, so the finger comes off while the syringe is still on its way
  // to the point.
  world.Run(SWING / 4);
  Lift();  // the finger comes off halfway onto the point
  world.input.PushMouseDown(Vec2(300.0f, 200.0f));
  world.Step();
  // Queued without a step of its own; the run below delivers it in its first frame.
  world.input.PushMouseUp(Vec2(300.0f, 200.0f));
  world.Run(SWING);
  EXPECT_EQ(syringe->State(), ESyringeState::Injection);
  EXPECT_EQ(injection->CurrentPoint(), &point.transform);
  EXPECT_FALSE(point.IsFinished());

  // The tap elsewhere must neither have steered the syringe away nor used up the point, so a plain
  // full press finishes it.
  Press();
  world.Run(SYRINGE);
  EXPECT_TRUE(point.IsFinished());
  EXPECT_EQ(injection->PointCount(), 1);
  EXPECT_EQ(Count("complete Injection"), 1);
}

TEST_F(InjectionTest, AFingerHeldThroughTheSwingGivesThePointItsFirstFractionAlreadyGrown) {
  RecordingPoint& point = AddPoint(0.0f, -0.1f);
  StartStage();
  Press();
  world.Step();
  NeedleOver(point);
  world.Run(SWING);
  ASSERT_FALSE(point.ratios.empty());
  // The plunger already moves during the swing: 8 of 24 frames is a third. The tolerance of 0.06
  // allows for one frame either way, which is 1/24 or about 0.042.
  EXPECT_NEAR(point.ratios.front(), 1.0f / 3.0f, 0.06f);
}

TEST_F(InjectionTest, TheLastInjectionFinishesItsPointBeforeTheStageCompletes) {
  // Eighth-second frames push the plunger from 115 straight to 120, past the 0.99 mark in one go.
  RecordingPoint& point = AddPoint(0.0f, -0.1f);
  bool finishedAtCompletion = false;
  // The flag is read inside the event, because after the run the point would be finished whichever
  // came first. The handler refers to locals of this test, so it must not be raised once the test
  // body has ended; TearDown clears it.
  LevelManager::OnOperationComplete.Add([&](EOperationType) { finishedAtCompletion = point.IsFinished(); });
  StartStage();
  NeedleOver(point);
  world.Run(SWING);
  Press();
  world.Run(SYRINGE + 1);
  EXPECT_EQ(Count("complete Injection"), 1);
  EXPECT_TRUE(finishedAtCompletion);
  EXPECT_EQ(injection->PointCount(), 1);
  // The jump past the mark must still hand over a full 1.0, not the fraction of 115 / 120, about
  // 0.958.
  EXPECT_FLOAT_EQ(point.ratios.back(), 1.0f);
}

TEST_F(InjectionTest, APressWhileMovingSteersTheSyringeOverTheSkinAheadOfTheFinger) {
  RecordingPoint& point = AddPoint(0.0f, -0.15f);
  StartStage();
  const Vec3 at = syringe->transform.Position();
  // The syringe runs ahead of the finger by fingerOffset, so the finger has to aim that much short
  // of the point.
  const Vec3 aim = point.transform.Position() - syringe->fingerOffset;
  // Projected at the syringe's own height, not the point's, because the finger is read on the
  // level where the syringe travels; at another height the slanted camera would shift the aim.
  const Vec3 screen = camera->WorldToScreenPoint(Vec3(aim.x, at.y, aim.z));
  world.input.PushMouseDown(Vec2(screen.x, screen.y));
  world.Run(4);
  EXPECT_EQ(syringe->State(), ESyringeState::Injection);  // it met the point on its way
  world.Run(SWING);
  EXPECT_EQ(injection->CurrentPoint(), &point.transform);
}

TEST_F(InjectionTest, PropsShowAsUntreatedOnlyInLevelsThatPlayTheStage) {
  struct Case {
    std::vector<EOperationType> stages;
    bool paintableShown;
    bool pointsFinished;
  };
  // In a level without the stage, the points must count as finished and the paintable stay hidden,
  // so the patient does not look as if it still needed treatment. The first two rows differ just
  // in the stage's place in the level.
  const Case cases[] = {
      {{EOperationType::Injection, EOperationType::Clean}, true, false},
      {{EOperationType::Clean, EOperationType::Injection}, true, false},
      {{EOperationType::Slice, EOperationType::Stitch}, false, true},
  };
  for (const Case& c : cases) {
    RecordingPoint& point = AddPoint(0.0f, -0.1f);
    SceneObject& paintable = world.CreateObject("Paintable", root);
    injection->injectionPaintable = paintable;
    root->SetActive(true);
    world.Step();
    injection->CheckOperationState(c.stages);
    EXPECT_EQ(paintable.ActiveSelf(), c.paintableShown) << ToString(c.stages.front());
    EXPECT_EQ(point.IsFinished(), c.pointsFinished) << ToString(c.stages.front());
    // The collider is the reverse of finished: a finished point cannot be met by the needle.
    EXPECT_EQ(point.gameObject.GetComponent<SphereCollider>()->Enabled(), !c.pointsFinished);
    // The patient is reused for the next row, so the old point is dropped from the list and the
    // stage then deals with the new one alone.
    injection->injectionPoints.clear();
  }
}

// With nothing to inject, no needle would ever bring the stage to an end, so it must complete by
// itself, and after the start event rather than before it.
TEST_F(InjectionTest, AStageWithNoPointsCompletesRightAfterItsStart) {
  StartStage();
  EXPECT_EQ(journal, (std::vector<std::string>{"start Injection", "complete Injection"}));
  EXPECT_FALSE(syringe->IsActive());
}

// Each point effect on its own object, read back at no, half and a full injection.
class InjectionEffectTest : public ::testing::Test {
 protected:
  World world;
};

// One loop serves all the effects: each case builds its effect and returns a probe that maps its
// own look to the range 0 to 1, so the same three readings at 0, 0.5 and 1 apply to them all.
TEST_F(InjectionEffectTest, EachEffectGrowsWithTheFractionWhereItSitsAndLocksItsPointWhenFinished) {
  struct Case {
    const char* name;
    // Builds the effect on `point` and returns a probe of its look: 0 untreated .. 1 treated.
    std::function<std::function<float()>(World&, SceneObject& point)> build;
  };
  // Returns a reference into the world, which keeps the object alive for as long as the probes use
  // it.
  auto mesh = [](SceneObject& object) -> MeshRenderer& {
    return content::SceneParts::AddMesh(object, content::MeshFactory::Sphere(0.05f, 8, 4),
                                        content::SceneParts::Toon(object.name, 0.0f));
  };
  auto leaf = [](SceneObject& object) -> SkinnedMeshRenderer& {
    Mesh m = content::MeshFactory::Sphere(0.05f, 8, 4);
    // The shape needs one offset for each vertex. The size of the offset does not matter, since
    // the probes read the shape's weight and not the moved vertices.
    m.AddBlendShape("Straighten", std::vector<Vec3>(m.VertexCount(), Vec3(0.0f, 0.01f, 0.0f)));
    return content::SceneParts::AddSkinnedMesh(object, std::move(m), content::SceneParts::Toon(object.name, 0.0f));
  };
  const Case cases[] = {
      {"carambola: the wilted patch fades, the ridge swells",
       [&](World& w, SceneObject& point) -> std::function<float()> {
         auto& effect = point.AddComponent<Orvanta::CarambolaInjection>();
         MeshRenderer& patch = mesh(w.CreateObject("Patch", &point));
         SceneObject& ridge = w.CreateObject("Ridge", &point);
         effect.carambolaMeshRenderer = patch;
         effect.swelling = ridge.transform;
         // Both parts are scaled to 0..1 and averaged. Half an injection gives an opacity of 0.5
         // and a ridge of 0.35 + 0.65 / 2 = 0.675, so (0.5 + 0.5) / 2 = 0.5.
         return [&patch, &ridge] {
           return (1.0f - patch.GetMaterial().GetFloat("_opacity1", 1.0f) +
                   (ridge.transform.LocalScale().x - 0.35f) / 0.65f) *
                  0.5f;
         };
       }},
      {"citron: the green leg fades to show the yellow one",
       [&](World& w, SceneObject& point) -> std::function<float()> {
         auto& effect = point.AddComponent<Orvanta::CitronInjection>();
         effect.yellowLeg = mesh(w.CreateObject("Yellow", &point));
         MeshRenderer& green = mesh(w.CreateObject("Green", &point));
         effect.greenLeg = green;
         // If the material has no such value, the default of 1 reads as untreated.
         return [&green] { return 1.0f - green.GetMaterial().GetFloat("_opacity", 1.0f); };
       }},
      {"physalis leaf: straightens and colours",
       [&](World& w, SceneObject& point) -> std::function<float()> {
         auto& effect = point.AddComponent<Orvanta::PhysalisLeafInjection>();
         SkinnedMeshRenderer& dry = leaf(w.CreateObject("Dry", &point));
         effect.dryLeafSkinnedMesh = dry;
         // Black to white makes the red channel equal to the fraction itself, so it can be
         // averaged with the shape's weight, which runs from 0 to 100.
         effect.initialColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
         effect.targetColor = Color(1.0f);
         return [&dry] {
           return (dry.GetBlendShapeWeight(0) / 100.0f + dry.GetMaterial().GetColor("_ColorMultiply").r) * 0.5f;
         };
       }},
      {"artichoke leaf: straightens, then the fresh leaf takes over",
       [&](World& w, SceneObject& point) -> std::function<float()> {
         auto& effect = point.AddComponent<Orvanta::ArtichokeLeafInjection>();
         SkinnedMeshRenderer& dry = leaf(w.CreateObject("Dry", &point));
         SkinnedMeshRenderer& fresh = leaf(w.CreateObject("Fresh", &point));
         effect.dryLeafSkinnedMesh = dry;
         effect.freshLeafSkinnedMesh = fresh;
         return [&dry, &fresh] {
           // Both leaves shown at once gives -1, which matches none of the expected readings; the
           // fresh leaf alone counts as fully treated.
           if (fresh.gameObject.ActiveSelf()) return dry.gameObject.ActiveSelf() ? -1.0f : 1.0f;
           return dry.GetBlendShapeWeight(0) / 100.0f;
         };
       }},
      {"painting point: the paint spot grows",
       [&](World&, SceneObject& point) -> std::function<float()> {
         SpherePainter& painter = point.AddComponent<SpherePainter>();
         // Starts off above the maximum on purpose: unless the effect sets it to zero on waking,
         // the first reading would be 0.3 / 0.2 = 1.5 instead of 0.
         painter.radius = 0.3f;
         point.AddComponent<Orvanta::InjectionPointPainter>().maxRadius = 0.2f;
         return [&painter] { return painter.radius / 0.2f; };
       }},
      {"colour-swap point: swells toward its scale",
       [&](World&, SceneObject& point) -> std::function<float()> {
         mesh(point);
         auto& effect = point.AddComponent<Orvanta::InjectionPointPainter>();
         effect.isPaintable = false;
         // Growing from 1 to 2 makes the scale less 1 the fraction: half an injection gives 1.5,
         // read as 0.5.
         effect.scale = Vec3(2.0f);
         return [&point] { return point.transform.LocalScale().x - 1.0f; };
       }},
  };
  for (const Case& c : cases) {
    SceneObject& point = world.CreateObject(c.name);
    // Kept inactive while the case adds the effect and fills its fields, so the effect wakes with
    // all its parts; the untreated look is then read after one step.
    point.SetActive(false);
    SphereCollider& collider = point.AddComponent<SphereCollider>();
    const std::function<float()> look = c.build(world, point);
    point.SetActive(true);
    world.Step();
    IInject* effect = point.GetComponent<IInject>();
    ASSERT_NE(effect, nullptr) << c.name;
    EXPECT_NEAR(look(), 0.0f, 1e-3f) << c.name;
    effect->Inject(0.5f);
    EXPECT_NEAR(look(), 0.5f, 0.02f) << c.name;
    // Half an injection must leave the point open to the needle; the collider goes off only with
    // the full one.
    EXPECT_TRUE(collider.Enabled()) << c.name;
    effect->Inject(1.0f);
    EXPECT_NEAR(look(), 1.0f, 1e-3f) << c.name;
    EXPECT_FALSE(collider.Enabled()) << c.name;
    EXPECT_TRUE(effect->IsFinished()) << c.name;
  }
}

TEST(InjectionBinderTest, StageDataThatDoesNotFitStopsStartUpNamingTheField) {
  struct Case {
    const char* stages;
    const char* field;
  };
  // Each row spoils one thing: an unknown effect, an empty list, a point with no place, a top the
  // patient does not have, and a part it does not have. A point with neither `top` nor `at` is
  // reported under `at`.
  const Case cases[] = {
      {R"({"Injection": {"effect": "glitter", "points": [{"top": [0, 0]}]}})", "effect"},
      {R"({"Injection": {"effect": "carambola", "points": []}})", "points"},
      {R"({"Injection": {"effect": "carambola", "points": [{"size": 0.1}]}})", "at"},
      {R"({"Injection": {"effect": "carambola", "points": [{"top": [3, 0]}]}})", "top"},
      {R"({"Injection": {"effect": "citronLegs", "points": [{"top": [0, 0], "part": "Tail"}]}})", "part"},
  };
  for (const Case& c : cases) {
    content::PatientDescriptor patient;
    // The descriptor holds nothing but the stage data, so a refusal can come only from that text
    // or from the parts it names.
    patient.stageData = std::make_shared<const JsonReader>(nlohmann::json::parse(c.stages), "Fruits/Test.json");
    try {
      content::InjectionBinder::Check(patient, "Fruits/Test.json");
      // Reached only when Check returns without throwing, which makes a silent acceptance a
      // failure.
      ADD_FAILURE() << c.stages << " was accepted";
    } catch (const std::exception& e) {
      const std::string what = e.what();
      // The message has to name both the file and the field, so that whoever edits the data can
      // find the place.
      EXPECT_NE(what.find("Test.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

}  // namespace

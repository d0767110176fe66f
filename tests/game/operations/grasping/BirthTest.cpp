/*
 * Runs the birth stage by raising the tools' own events in place of finger input, then letting the
 * world run until the motions have settled. A hold draws the baby to the cutting spot and shows
 * the cord; a cut hides the cord, frees the baby from the patient and completes the stage. SetUp
 * already starts the level, so each test begins with the stage waiting for a hold. The order of
 * the two events matters, and the table of stray events covers cuts and holds out of turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/operations/grasping/Birth.h"
#include "game/operations/grasping/TweezersController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using namespace engine;
using Orvanta::Birth;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::OperationTools::TweezersController;

// World positions well apart from one another, so that a baby left at the wrong stop cannot pass
// for one at the right stop under the tolerance of Near.
const Vec3 BABY(0.0f, 1.0f, -1.0f);
const Vec3 CUT_SPOT(0.0f, 1.3f, -1.1f);
const Vec3 END_SPOT(0.8f, 0.9f, -1.1f);
const Vec3 CORD(0.0f, 1.15f, -1.05f);

bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; }

// Tenth-second frames, a camera over the table, the tweezers and the scissors on the tray, and a
// patient whose birth stage starts with the level. The tools' events are raised by hand, as the
// tweezers raise them when they close on the baby and the scissors when their blades meet.
class BirthTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.1f;
  static constexpr int TO_CUT_SPOT_AND_SCISSORS = 30;  // 0.3 s to the spot, 0.8 s home, scissors in
  static constexpr int TO_END = 10;                    // 0.8 s and some to spare

  void SetUp() override {
    // Has to come before Init, which is given just the enum value of the stage.
    Fruit::RegisterOperation<Birth>(EOperationType::Birth);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.transform.SetPosition(Vec3(0.0f, 3.0f, -3.0f));
    cameraObject.transform.LookAt(Vec3(0.0f, 1.0f, -1.0f));
    Camera& camera = cameraObject.AddComponent<Camera>();

    SceneObject& tools = world.CreateObject("ToolManager");
    // Inactive until the camera is assigned, so the manager does not wake without one.
    tools.SetActive(false);
    Orvanta::ToolManager& manager = tools.AddComponent<Orvanta::ToolManager>();
    manager.mainCamera = camera;
    tools.SetActive(true);

    SceneObject& grip = world.CreateObject("Tweezers");
    // The jaws and the tip are assigned while the tool is inactive, so activation finds them in
    // place; the scissors below follow the same order.
    grip.SetActive(false);
    grip.transform.SetPosition(Vec3(1.5f, 0.9f, 0.5f));
    tweezers = &grip.AddComponent<TweezersController>();
    tweezers->left = world.CreateObject("Left", &grip).transform;
    tweezers->right = world.CreateObject("Right", &grip).transform;
    tweezers->rayPoint = world.CreateObject("Tip", &grip).transform;
    grip.SetActive(true);

    SceneObject& blades = world.CreateObject("Scissors");
    blades.SetActive(false);
    blades.transform.SetPosition(Vec3(1.2f, 0.9f, 0.5f));
    scissors = &blades.AddComponent<ScissorsController>();
    scissors->left = world.CreateObject("Left", &blades).transform;
    scissors->right = world.CreateObject("Right", &blades).transform;
    blades.SetActive(true);
    // The stage is handed no tools in this fixture, so the manager's fields are the link to them.
    // They are filled before the patient wakes and the level starts.
    manager.tweezersController = *tweezers;
    manager.scissorsController = *scissors;

    SceneObject& root = world.CreateObject("Watermelon");
    root.SetActive(false);
    fruit = &root.AddComponent<Fruit>();
    birth = &root.AddComponent<Birth>();
    birth->babyTransform = Place(root, "Baby", BABY);
    birth->babyCutTransform = Place(root, "BabyCutSpot", CUT_SPOT);
    birth->babyEndTransform = Place(root, "BabyEndSpot", END_SPOT);
    Transform& cord = Place(root, "Cord", CORD);
    // Hidden from the outset, as the case of a cut without a hold expects to find it still hidden
    // at the end.
    cord.Owner().SetActive(false);
    birth->cord = cord;
    root.SetActive(true);
    patient = &root;

    // The patient gets one step after waking, then the stage list, then the level start; the 6
    // frames after that give the start 0.6 s to settle.
    world.Step();
    fruit->Init({EOperationType::Birth});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(6);
  }

  // The operation table and the events are static and outlive the fixture, while the journal their
  // handlers write to does not.
  void TearDown() override {
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
  }

  // Sets a world position after parenting, so the spots can be compared directly with the
  // constants. They still belong to the patient and would move along with it.
  Transform& Place(SceneObject& parent, const std::string& name, Vec3 at) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.transform.SetPosition(at);
    return object.transform;
  }
  // Returns only when the baby's move and the change of tools have had 3 s, so a Snip straight
  // after it meets scissors that are ready.
  void Hold() {
    tweezers->onHoldBaby.Raise();
    world.Run(TO_CUT_SPOT_AND_SCISSORS);
  }
  // Gives the baby's last move 1 s, which covers its 0.8 s. It raises the event whether or not a
  // hold came before, and the stray cases rely on that.
  void Snip() {
    scissors->onCut.Raise();
    world.Run(TO_END);
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }
  Transform& Baby() const { return *birth->babyTransform; }
  bool CordShown() const { return birth->cord->Owner().ActiveSelf(); }

  World world;
  TweezersController* tweezers = nullptr;
  ScissorsController* scissors = nullptr;
  SceneObject* patient = nullptr;
  Fruit* fruit = nullptr;
  Birth* birth = nullptr;
  std::vector<std::string> journal;
};

// ---- The delivery: held, drawn to the cutting spot, cord cut, laid beside the patient ----

TEST_F(BirthTest, StartsWithTheTweezersLookingForTheBabyOnItsLayer) {
  EXPECT_EQ(Count("start Birth"), 1);
  EXPECT_EQ(tweezers->GetUseType(), TweezersController::EUseType::Baby);
  EXPECT_TRUE(tweezers->HasCord());
  EXPECT_EQ(Baby().Owner().layer, Orvanta::Constants::BABY_LAYER);
}

TEST_F(BirthTest, TheHeldBabyIsDrawnToTheCuttingSpotAndTheScissorsAimAtItsCord) {
  Hold();
  EXPECT_TRUE(Near(Baby().Position(), CUT_SPOT));
  EXPECT_TRUE(CordShown());
  // The cord is a child of the patient here, not of the baby, so its place stays the same while
  // the baby is drawn away.
  EXPECT_TRUE(Near(scissors->CutTargetPosition(), CORD));
  EXPECT_EQ(Baby().Parent(), &patient->transform);  // never carried by the tweezers
  EXPECT_EQ(Count("complete Birth"), 0);
}

TEST_F(BirthTest, TheCutCordLetsTheBabyGoToItsPlaceAndStayThere) {
  Hold();
  Snip();
  EXPECT_FALSE(CordShown());
  EXPECT_TRUE(Near(Baby().Position(), END_SPOT));
  EXPECT_EQ(Baby().Parent(), nullptr);
  EXPECT_EQ(Count("complete Birth"), 1);
  // The end spot is the patient's child and moves off with it; the baby has no parent by now and
  // must stay where it was laid.
  patient->transform.SetPosition(Vec3(3.0f, 0.0f, 0.0f));
  EXPECT_TRUE(Near(Baby().Position(), END_SPOT));
}

// ---- Events out of turn: a cut before the hold, repeated holds and cuts ----

struct StrayCase {
  const char* name;
  std::vector<const char*> events;  // "hold" or "cut", each followed by its settling frames
  int completions;
  bool cordShown;
};

// Each row starts from a fresh SetUp, so events from one sequence cannot count in another.
class BirthOrderTest : public BirthTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(BirthOrderTest, TheCordIsCutOnlyAfterTheHoldAndTheStageCompletesOnce) {
  // Taking each entry as a std::string makes the comparison one of text; comparing the const char
  // pointers would compare addresses.
  for (const std::string event : GetParam().events) event == "hold" ? Hold() : Snip();
  EXPECT_EQ(Count("complete Birth"), GetParam().completions);
  EXPECT_EQ(CordShown(), GetParam().cordShown);
}

// An early cut is ignored and not remembered: after cut then hold, the cord is shown and still
// waits for a cut. After a delivery, a further hold and cut neither bring the cord back nor
// complete the stage a second time.
INSTANTIATE_TEST_SUITE_P(Events, BirthOrderTest,
                         ::testing::Values(StrayCase{"CutBeforeHold", {"cut"}, 0, false},
                                           StrayCase{"CutBeforeHoldThenHold", {"cut", "hold"}, 0, true},
                                           StrayCase{"HoldTwiceThenCut", {"hold", "hold", "cut"}, 1, false},
                                           StrayCase{"CutTwice", {"hold", "cut", "cut"}, 1, false},
                                           StrayCase{"HoldAfterDelivery", {"hold", "cut", "hold", "cut"}, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BirthTest, TheDeliveredBabyGoesWithThePatient) {
  Hold();
  Snip();
  // The reference is taken first because Baby() goes through the stage, which is destroyed with
  // the patient. It turns empty once the baby is gone, although the baby is no longer the
  // patient's child.
  Ref<SceneObject> baby(Baby().Owner());
  world.Destroy(*patient);
  world.Run(2);
  EXPECT_FALSE(baby);
}

}  // namespace

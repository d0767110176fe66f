/*
 * Checks the steps that Operation shares between stage kinds: prepare, initialise, start,
 * complete, and the wait for a tool. A scripted kind supplies only rules and hooks, and the
 * fixture writes those hooks, the level events and the requested animations into one journal.
 * Table cases drive the stage through a few calls and compare the entire journal, so a missing,
 * extra or misplaced step fails. The wait tests count frames to show when delayed work runs and
 * what cancels it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/Operation.h"

namespace {

using namespace Orvanta;
using Lines = std::vector<std::string>;

// A stage kind made of nothing but its rules: it writes its hooks into the journal and lets the
// test choose how its set-up ends.
class ScriptedOperation : public Operation {
 public:
  // How OnInitialised ends. Ready returns true and the stage goes on. NothingToDo returns false
  // without completing, so the start is still reported and completion follows. Unplayable
  // completes inside the hook and then returns false, so no start is reported.
  enum class ESetUp { Ready, NothingToDo, Unplayable };

  // Rules() returns a copy of this, so a test has to change it before the step that reads it.
  SRules rules{.kind = EOperationType::Slice, .progressFaceAnimations = {{EFaceAnimName::Fear, 0}}};
  ESetUp setUp = ESetUp::Ready;
  Lines* journal = nullptr;

  // These forward to steps inherited from Operation, so that a test can trigger them from outside
  // the class as a real kind would from within.
  void TouchDown() { PlayProgressAnimations(); }
  void Lift() { PlayStartAnimations(); }
  void Finish() { Complete(); }
  void WaitForTool(float seconds, std::function<void()> then) { AfterToolArrives(seconds, std::move(then)); }

 protected:
  SRules Rules() const override { return rules; }
  void OnPrepared(Fruit&) override { journal->push_back("prepared"); }
  bool OnInitialised(Fruit&) override {
    journal->push_back("initialised");
    // Completing here, in the middle of Init, is the case in which the base class must not go on
    // to report a start.
    if (setUp == ESetUp::Unplayable) Complete();
    return setUp == ESetUp::Ready;
  }
  void OnCompleted() override { journal->push_back("completed"); }
};

// The stage as the patient drives it.
struct Stage {
  // Both are references into the fixture's world, so a Stage must not outlive the test that made
  // it.
  ScriptedOperation& operation;
  Fruit& fruit;

  void Prepare() { operation.Prepare(fruit); }
  void Init() { operation.Init(fruit); }
  void LevelStart() { LevelManager::OnLevelStartEvent.Raise(); }
};

// A patient with the scripted stage and a camera of its own, in eighth-second frames. The journal
// holds the stage's hooks, the game events it raises and the animations the patient is asked for.
class OperationStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.fixedDelta = 0.125f;
    engine::SceneObject& patient = world.CreateObject("Patient");
    fruit = &patient.AddComponent<Fruit>();
    operation = &patient.AddComponent<ScriptedOperation>();
    // Set before the first frame, because the hooks write through this pointer without a null
    // check.
    operation->journal = &journal;
    operation->opCamera = world.CreateObject("Camera", &patient).AddComponent<engine::VirtualCamera>();

    fruit->onSetFaceAnimation.Add([this](SFaceAnim face) { journal.push_back("face " + ToString(face.animName)); });
    fruit->onSetArmAnimation.Add([this](SArmAnim arm) { journal.push_back("arm " + ToString(arm.leftArmAnimName)); });
    LevelManager::OnCameraChange.Add(
        [this](EOperationType kind, engine::VirtualCamera&) { journal.push_back("camera " + ToString(kind)); });
    LevelManager::OnOperationStart.Add([this](EOperationType kind) { journal.push_back("start " + ToString(kind)); });
    // The owner is looked up while the event is being raised. The suffix thus shows that the
    // patient is still attached at that moment, even for a kind that lets go of it.
    LevelManager::OnOperationComplete.Add([this](EOperationType kind) {
      journal.push_back("complete " + ToString(kind) + (operation->GetOwner() ? " with its patient" : ""));
    });
    // One frame runs before the test body. The journal is not emptied afterwards, so anything
    // written here would show up in every comparison.
    world.Step();
  }
  // The level events are static and their handlers capture this fixture, so they must go before it
  // does.
  void TearDown() override { LevelManager::ClearStaticEvents(); }

  Stage Scripted() { return {*operation, *fruit}; }

  engine::World world;
  Fruit* fruit = nullptr;
  ScriptedOperation* operation = nullptr;
  Lines journal;
};

// ---- The order of the shared steps and the kind's hooks ----

struct StepsCase {
  const char* name;
  std::function<void(Stage&)> play;
  // Everything the journal must hold after play, not just the lines of the last step.
  Lines journal;
};

class OperationStepsOrderTest : public OperationStepsTest, public ::testing::WithParamInterface<StepsCase> {};

TEST_P(OperationStepsOrderTest, HooksAndEventsComeInTheirOrder) {
  Stage stage = Scripted();
  GetParam().play(stage);
  EXPECT_EQ(journal, GetParam().journal);
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The expected lists are built from the top down, since the later ones are joined from the earlier
// ones. A prepared stage gets its calm faces here, which is why STARTED has none.
const Lines PREPARED{"prepared", "face Idle", "arm Idle"};
const Lines STARTED{"camera Slice", "initialised", "start Slice"};
const Lines CALM_SET_UP{"camera Slice", "face Idle", "arm Idle", "initialised"};  // a stage never prepared
const Lines FIRST_INIT = Join({CALM_SET_UP, {"start Slice"}});
const Lines COMPLETED{"completed", "complete Slice with its patient"};

const StepsCase STEPS_CASES[] = {
    {"PrepareWaitsForTheLevelStart", [](Stage& s) { s.Prepare(); }, PREPARED},
    {"TheLevelStartInitialisesAPreparedStage",
     [](Stage& s) {
       s.Prepare();
       s.LevelStart();
     },
     Join({PREPARED, STARTED})},
    {"AStageNeverPreparedIsCalmBeforeItsSetUp", [](Stage& s) { s.Init(); }, FIRST_INIT},
    {"ASecondInitIsIgnored",
     [](Stage& s) {
       s.Init();
       s.Init();
       // The level start comes after Init and must not initialise the stage again; the journal
       // stays that of a single Init.
       s.LevelStart();
     },
     FIRST_INIT},
    {"CompletionTearsDownBeforeItIsReported",
     [](Stage& s) {
       s.Init();
       s.operation.Finish();
     },
     Join({FIRST_INIT, COMPLETED})},
    {"ACompletedStageNoLongerWaitsForTheLevelStart",
     [](Stage& s) {
       s.Prepare();
       // Completed before the level began: if the stage still listened, the level start would add
       // "camera Slice" and the lines after it.
       s.operation.Finish();
       s.LevelStart();
     },
     Join({PREPARED, COMPLETED})},
    {"AStageWithNothingToDoCompletesRightAfterItsStart",
     [](Stage& s) {
       s.operation.setUp = ScriptedOperation::ESetUp::NothingToDo;
       // The hook returned false, yet "start Slice" still comes before "completed", so listeners
       // get a start for each completion here.
       s.Init();
     },
     Join({FIRST_INIT, COMPLETED})},
    {"AStageThatCannotBePlayedCompletesWithoutAStart",
     [](Stage& s) {
       s.operation.setUp = ScriptedOperation::ESetUp::Unplayable;
       s.Init();
     },
     Join({CALM_SET_UP, COMPLETED})},
    {"AKindThatReleasesItsPatientStillHasItWhenItsCompletionIsReported",
     [](Stage& s) {
       s.operation.rules.releasesOwner = true;
       s.Init();
       s.operation.Finish();
     },
     Join({FIRST_INIT, COMPLETED})},
    {"TheKindComesFromItsRules",
     [](Stage& s) {
       // Changed after the component was added but before Prepare; the camera and start events
       // then carry Stitch, so the kind is not fixed at creation.
       s.operation.rules.kind = EOperationType::Stitch;
       s.Prepare();
       s.LevelStart();
     },
     Join({PREPARED, {"camera Stitch", "initialised", "start Stitch"}})},
    {"ATouchDownFearsTheToolAndALiftCalms",
     [](Stage& s) {
       s.Init();
       s.operation.TouchDown();
       // The lift brings back both the calm face and the calm arm, while the touch changes the
       // face only.
       s.operation.Lift();
     },
     Join({FIRST_INIT, {"face Fear", "face Idle", "arm Idle"}})},
};

// GoogleTest accepts only letters, digits and underscores in these suffixes, so the case names are
// written without spaces.
std::string StepsName(const ::testing::TestParamInfo<StepsCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Steps, OperationStepsOrderTest, ::testing::ValuesIn(STEPS_CASES), StepsName);

TEST_F(OperationStepsTest, OnlyAKindThatReleasesItsPatientLetsGoOfItOnceComplete) {
  for (const bool releases : {false, true}) {
    operation->rules.releasesOwner = releases;
    Scripted().Init();
    operation->Finish();
    // The flag itself is the expected answer: with false the patient is still attached after
    // completion, with true the owner is null.
    EXPECT_EQ(operation->GetOwner() == nullptr, releases) << releases;
  }
}

TEST_F(OperationStepsTest, TheProgressFacesOfTheRulesAreAddedOncePerStage) {
  operation->rules.progressFaceAnimations = {{EFaceAnimName::Fear, 0}, {EFaceAnimName::Scream, 0}};
  Scripted().Prepare();
  // Prepare and Init both run on the same stage. If each added the faces, the list would hold four
  // entries instead of two.
  Scripted().Init();
  EXPECT_EQ(operation->ProgressFaceAnimations(),
            (std::vector<SFaceAnim>{{EFaceAnimName::Fear, 0}, {EFaceAnimName::Scream, 0}}));
}

// ---- Waiting for the tool ----

struct ArrivalCase {
  const char* name;
  std::function<void(ScriptedOperation&)> meanwhile;  // half way through the wait
  // Counts the work of the first wait only; work handed over in meanwhile is not counted.
  int runs;
};

class OperationToolArrivalTest : public OperationStepsTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(OperationToolArrivalTest, TheWorkWaitsForTheTool) {
  // At 0.125 s a frame, 8 frames are exactly the 1 s passed to WaitForTool.
  constexpr int WAIT = 8;  // frames: one second
  int runs = 0;
  Scripted().Init();
  operation->WaitForTool(1.0f, [&runs] { ++runs; });
  world.Run(WAIT / 2);
  GetParam().meanwhile(*operation);
  // 4 + 3 frames make 0.875 s, one frame short of the arrival.
  world.Run(WAIT / 2 - 1);
  EXPECT_EQ(runs, 0) << "the tool is still on its way";
  // Runs well past the second, so that work which repeated, or survived its cancellation, would be
  // counted.
  world.Run(3 * WAIT);
  EXPECT_EQ(runs, GetParam().runs);
}

// The replacing wait is given empty work, so its case expects 0: the first work must never run.
// Completing, hiding the patient and disabling the stage each have to drop the pending work as
// well.
const ArrivalCase ARRIVAL_CASES[] = {
    {"RunsOnceWhenTheToolHasArrived", [](ScriptedOperation&) {}, 1},
    {"ALaterWaitReplacesTheFirst", [](ScriptedOperation& op) { op.WaitForTool(1.0f, [] {}); }, 0},
    {"CompletionDropsIt", [](ScriptedOperation& op) { op.Finish(); }, 0},
    {"HidingThePatientDropsIt", [](ScriptedOperation& op) { op.gameObject.SetActive(false); }, 0},
    {"DisablingTheStageDropsIt", [](ScriptedOperation& op) { op.SetEnabled(false); }, 0},
};

std::string ArrivalName(const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Arrival, OperationToolArrivalTest, ::testing::ValuesIn(ARRIVAL_CASES), ArrivalName);

TEST_F(OperationStepsTest, AReplacingWaitRunsOnceAfterItsOwnTime) {
  Lines runs;
  Scripted().Init();
  operation->WaitForTool(1.0f, [&runs] { runs.push_back("first"); });
  world.Run(4);
  operation->WaitForTool(1.0f, [&runs] { runs.push_back("second"); });
  // By now 11 frames, or 1.375 s, have passed since the first wait and 7, or 0.875 s, since the
  // second. An empty list means that the first was dropped and that the second counts from its own
  // call.
  world.Run(7);
  EXPECT_TRUE(runs.empty());
  world.Run(24);
  EXPECT_EQ(runs, Lines{"second"});
}

}  // namespace

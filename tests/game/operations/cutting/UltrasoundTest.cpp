/*
 * Plays the ultrasound stage in a world stepped by hand, feeding it mouse input and checking
 * target fills, probe state and a journal of stage events. The fixture builds the patient and
 * probe, raises the level start and waits for the probe to arrive; only then can a test press and
 * drag. Held over a target, the probe raises that target's fill, the mean of the fills drives the
 * bar, and the stage completes by a rule that the parameterised cases pin down. Two plain tests
 * need no fixture: one for the timer's arithmetic, one for the check of the scan data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/operations/UltrasoundBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/Ultrasound.h"
#include "game/operations/cutting/UltrasoundController.h"
#include "game/operations/cutting/UltrasoundTimer.h"
#include "game/tools/ToolManager.h"
#include "tests/game/operations/StageTestParts.h"
#include "tests/support/Near.h"

namespace {

using namespace engine;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::Ultrasound;
using Orvanta::UltrasoundTimer;
using Orvanta::OperationTools::UltrasoundController;

// The real watermelon with its three scan targets (a baby and two seeds), a camera in front of and
// above it, the probe (with its camera, bar and monitor) on its tray and a journal of the stage
// events. The finger is put where the probe chases to a world point: its finger offset short of
// it, on the plane through the probe.
class UltrasoundTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.05f;
  // At 0.05 s a frame the one-second move takes 20 frames, which leaves 4 to spare. A change to
  // FRAME means working this out again.
  static constexpr int ARRIVAL = 24;  // frames: the probe's one-second move in and some to spare

  void SetUp() override {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    Fruit::RegisterOperation<Ultrasound>(EOperationType::Ultrasound);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;
    world.input.screenWidth = 540;
    world.input.screenHeight = 960;

    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 2.2f, -1.8f), Vec3(0.0f, 0.5f, 0.0f));

    stagetest::AddToolManager(world, *camera);
    SceneObject& probeObject = world.CreateObject("Ultrasound");
    // The probe stays inactive until its model child and components are attached, so it is
    // switched on as a whole. The patient below is built the same way.
    probeObject.SetActive(false);
    world.CreateObject("Model", &probeObject);
    probeObject.transform.SetPosition(Vec3(1.4f, 0.1f, -0.4f));
    content::UltrasoundBinder::AttachProbe(probeObject);
    probe = probeObject.GetComponent<UltrasoundController>();
    probeObject.SetActive(true);
    probe->onTouchBegin.Add([this] { journal.push_back("touch begin"); });

    content::PatientParts parts = content::PatientBuilder::Build(world, content::PatientBuilder::Load("Watermelon"));
    parts.root->SetActive(false);
    fruit = &parts.root->AddComponent<Fruit>();
    ultrasound = &content::UltrasoundBinder::Bind(parts);
    parts.root->SetActive(true);
    world.Step();
  }

  // The resource root, the operation table and the level events are static and outlive this
  // fixture's world. Left as they are, they would carry over into the next test.
  void TearDown() override {
    Resources::SetRoot("");
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
  }

  // Init hands the fruit its operation list before the level start is raised, and the run that
  // follows lets the probe finish its move, so callers can press at once.
  void StartStage() {
    fruit->Init({EOperationType::Ultrasound});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(ARRIVAL);
  }

  UltrasoundTimer& Target(size_t i) const { return *ultrasound->ultrasoundTimers.at(i); }
  Vec2 FingerFor(Vec3 p) const {
    const Vec3 at = probe->transform.Position();
    // The target's x and z are taken at the probe's present height, so the answer holds only for
    // the current frame and goes stale when the probe rises or sinks.
    const Vec3 s = camera->WorldToScreenPoint(Vec3(p.x, at.y, p.z) - probe->fingerOffset);
    return Vec2(s.x, s.y);
  }
  void Press() {
    world.input.PushMouseDown(FingerFor(probe->transform.Position()));
    world.Step();
  }
  void HoldAt(Vec3 p, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // The finger is worked out again before each step because the probe's height may have
      // changed in the last one.
      world.input.PushMouseMove(FingerFor(p));
      world.Step();
    }
  }
  // Glides the probe over the target and holds it there until the target is full.
  void ScanFully(size_t i, int maxFrames = 400) {
    // Three things end the loop: the target is full, the stage has completed, or the frame limit
    // is reached. The limit keeps a broken scan from hanging the test, so callers must check the
    // fill themselves.
    for (int frame = 0; frame < maxFrames && ultrasound->IsInitialized() && Target(i).FillAmount() < 1.0f; ++frame)
      HoldAt(Target(i).transform.Position());
  }
  float MeanFill() const {
    float sum = 0.0f;
    for (const auto& t : ultrasound->ultrasoundTimers) sum += t->FillAmount();
    return sum / static_cast<float>(ultrasound->ultrasoundTimers.size());
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  World world;
  // These pointers are borrowed from objects living in the world above and are set in SetUp.
  Camera* camera = nullptr;
  UltrasoundController* probe = nullptr;
  Fruit* fruit = nullptr;
  Ultrasound* ultrasound = nullptr;
  std::vector<std::string> journal;
};

TEST_F(UltrasoundTest, TheBinderHidesPaleTargetsInTheBodyOnTheScanLayerAndTheProbeSeesThemAlone) {
  ASSERT_EQ(ultrasound->ultrasoundTimers.size(), 3u);
  EXPECT_EQ(Layers::LayerToName(Ultrasound::XRAY_TARGET_LAYER), "XRayTargetPlane");
  for (const auto& timer : ultrasound->ultrasoundTimers) {
    EXPECT_EQ(timer->gameObject.layer, Ultrasound::XRAY_TARGET_LAYER);
    EXPECT_NE(timer->gameObject.GetComponent<SphereCollider>(), nullptr);
    EXPECT_FLOAT_EQ(timer->FillAmount(), 0.0f);
  }
  // ASSERT is used where later lines dereference the pointer, so a missing object ends the test
  // instead of crashing it.
  ASSERT_TRUE(ultrasound->fruitXrayDark);
  EXPECT_FALSE(ultrasound->fruitXrayDark->ActiveSelf());
  ASSERT_TRUE(probe->ultrasoundCamera);
  EXPECT_EQ(probe->ultrasoundCamera->cullingMask, static_cast<std::uint32_t>(Ultrasound::XRayTargetMask()));
  ASSERT_TRUE(probe->ultrasoundCamera->targetTexture);
  EXPECT_TRUE(probe->ultrasoundCamera->targetTexture->renderTarget);
  EXPECT_FALSE(camera->ShowsLayer(Ultrasound::XRAY_TARGET_LAYER));  // the table view never shows them
  EXPECT_FALSE(probe->ultrasoundCamera->Enabled());                 // no picture while on the tray
}

TEST_F(UltrasoundTest, ScanningEveryTargetFillsTheBarByTheMeanAndCompletesOnceWithTheProbeSentHome) {
  StartStage();
  EXPECT_EQ(Count("start Ultrasound"), 1);
  ASSERT_TRUE(probe->IsActive());
  EXPECT_TRUE(ultrasound->fruitXrayDark->ActiveSelf());
  EXPECT_TRUE(probe->ultrasoundCamera->Enabled());
  EXPECT_TRUE(probe->scanMonitor->ActiveSelf());
  EXPECT_EQ(Camera::TextureCameras(world).size(), 1u);

  Press();
  EXPECT_EQ(Count("touch begin"), 1);
  // Only two targets are filled here, so the stage must still be open while the bar is compared
  // with the mean.
  for (size_t i = 0; i < 2; ++i) {
    ScanFully(i);
    EXPECT_GE(Target(i).FillAmount(), 1.0f);
    // The last increment starts below one, so the fill can pass one by less than a single frame's
    // worth.
    EXPECT_LT(Target(i).FillAmount(), 1.0f + FRAME * UltrasoundTimer::FILL_PER_SECOND + 1e-4f);
    EXPECT_NEAR(probe->ProgressFill(), MeanFill(), 1e-4f);
    EXPECT_EQ(Count("complete Ultrasound"), 0);
  }
  ScanFully(2);
  // The look that fills the last target does not complete the stage; a further look at the full
  // target does, hence the extra frames.
  HoldAt(Target(2).transform.Position(), 3);
  EXPECT_EQ(Count("complete Ultrasound"), 1);
  EXPECT_FALSE(ultrasound->IsInitialized());
  EXPECT_FALSE(probe->IsActive());
  EXPECT_FLOAT_EQ(probe->ProgressFill(), 0.0f);
  EXPECT_FALSE(probe->scanMonitor->ActiveSelf());
  EXPECT_TRUE(Camera::TextureCameras(world).empty());

  world.input.PushMouseUp(FingerFor(probe->transform.Position()));
  world.Run(30);
  EXPECT_TRUE(support::Near(probe->transform.Position(), probe->StartPosition()));
  // This press lands where the first target lies, after the probe has had 30 frames, or 1.5 s, to
  // get home.
  world.input.PushMouseDown(FingerFor(Target(0).transform.Position()));
  world.Run(10);
  EXPECT_EQ(Count("touch begin"), 1);  // the probe at home ignores touches
  EXPECT_EQ(Count("complete Ultrasound"), 1);
}

// The completion rule, each case on a fresh stage: fills set straight on the targets, then
// looks of one frame's increment each.
struct CompletionCase {
  const char* name;
  std::vector<float> fills;
  std::vector<int> looks;  // targets looked at
  bool completes;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

// Each case gets its own fixture object, so SetUp builds a fresh world and journal for it.
class UltrasoundCompletionTest : public UltrasoundTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(UltrasoundCompletionTest, CompletesOnlyWhenNoTargetIsBelowTheScannedShareAndTheProbeRestsOnAFullOne) {
  const CompletionCase& c = GetParam();
  StartStage();
  // The call adds to the present fill, and on an untouched target that equals setting it. A target
  // brought to 1.0 this way was not full beforehand, so this does not count as a look at a full
  // one.
  for (size_t i = 0; i < c.fills.size(); ++i) Target(i).FillAmount(c.fills[i]);
  for (int look : c.looks) Target(static_cast<size_t>(look)).FillAmount(FRAME * UltrasoundTimer::FILL_PER_SECOND);
  EXPECT_EQ(Count("complete Ultrasound"), c.completes ? 1 : 0) << c.name;
}

// The cases place the scanned share above 0.97 and at or below 0.98. In the fourth, the first look
// lifts target 0 from 0.98 to full and the second completes, which needs an increment of at least
// 0.02. In the fifth, target 0 stays at 0.97, so looks at the full ones achieve nothing.
INSTANTIATE_TEST_SUITE_P(
    Rule, UltrasoundCompletionTest,
    ::testing::Values(CompletionCase{"all full: the first look completes", {1.0f, 1.0f, 1.0f}, {0}, true},
                      CompletionCase{"scanned enough, looking at a full one", {0.98f, 0.99f, 1.0f}, {2}, true},
                      CompletionCase{"scanned enough, looking at one not yet full", {0.98f, 0.99f, 1.0f}, {0}, false},
                      CompletionCase{
                          "scanned enough, filled to full, then one more look", {0.98f, 0.98f, 0.98f}, {0, 0}, true},
                      CompletionCase{"one target short of its share", {0.97f, 1.0f, 1.0f}, {1, 1, 2}, false},
                      CompletionCase{"looks go on after completion", {1.0f, 1.0f, 1.0f}, {0, 1, 2}, true}));

TEST(UltrasoundTimerTest, AddsWhileNotFullPassingOneByAtMostAnIncrementThenOnlyAsksItsStage) {
  struct Case {
    float start;
    float increment;
    float fill;
  };
  // The sum is not clamped: 0.99 + 0.025 gives 1.015. A fill already at 1.0 or 1.2 ignores the
  // increment.
  const Case cases[] = {{0.0f, 0.025f, 0.025f}, {0.99f, 0.025f, 1.015f}, {1.0f, 0.5f, 1.0f}, {1.2f, 0.1f, 1.2f}};
  for (const Case& c : cases) {
    World world;
    UltrasoundTimer& timer = world.CreateObject("Seed").AddComponent<UltrasoundTimer>();
    timer.FillAmount(c.start);
    timer.FillAmount(c.increment);  // without an owner a full target asks nobody
    EXPECT_NEAR(timer.FillAmount(), c.fill, 1e-5f) << c.start << " + " << c.increment;
  }
}

TEST_F(UltrasoundTest, TheProbeRidesOnTheSkinOverThePatientAndAtItsArrivalHeightBesideIt) {
  StartStage();
  Press();
  const Vec3 over = Target(0).transform.Position();
  // Forty frames are two seconds, time for the probe to glide over and settle on the surface
  // before its height is read.
  HoldAt(over, 40);
  const float onSkin = probe->transform.Position().y;
  EXPECT_GT(onSkin, over.y);  // above the baby, on the watermelon's back
  EXPECT_NEAR(probe->MissHeight(), ultrasound->workPoint->Position().y, 1e-4f);
  // A point 2.5 units to the side of the fruit's centre, where the probe finds neither patient nor
  // target beneath it.
  const Vec3 beside = fruit->transform.Position() + Vec3(2.5f, 0.0f, 0.0f);
  HoldAt(beside, 60);
  EXPECT_NEAR(probe->transform.Position().y, probe->MissHeight() + probe->fingerOffset.y, 1e-3f);
  EXPECT_EQ(probe->LookedAt(), nullptr);
}

TEST(UltrasoundBinderCheck, BadScanDataStopsStartUpNamingTheFileAndTheField) {
  struct Case {
    const char* stages;
    const char* field;
  };
  // Each entry breaks one rule: an empty target list, an unknown kind, a zero size, two
  // coordinates instead of three, and an unknown key beside an otherwise good target.
  const Case cases[] = {
      {R"({"Ultrasound": {"targets": []}})", "targets"},
      {R"({"Ultrasound": {"targets": [{"kind": "kidney", "at": [0, 0, 0], "size": 0.1}]}})", "kind"},
      {R"({"Ultrasound": {"targets": [{"kind": "seed", "at": [0, 0, 0], "size": 0}]}})", "size"},
      {R"({"Ultrasound": {"targets": [{"kind": "seed", "at": [0, 0], "size": 0.1}]}})", "at"},
      {R"({"Ultrasound": {"targets": [{"kind": "seed", "at": [0, 0, 0], "size": 0.1}], "depth": 2}})", "depth"},
  };
  for (const Case& c : cases) {
    content::PatientDescriptor patient;
    patient.stageData = std::make_shared<const JsonReader>(nlohmann::json::parse(c.stages), "Fruits/Test.json");
    try {
      content::UltrasoundBinder::Check(patient, "Fruits/Test.json");
      // Reached only when Check did not throw. ADD_FAILURE records the miss and lets the remaining
      // cases run.
      ADD_FAILURE() << c.stages << " was accepted";
    } catch (const std::exception& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Test.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/SettingsStore.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/Cut.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/tools/ToolManager.h"
#include "tests/game/operations/StageTestParts.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
using Orvanta::Cut;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;

const Vec3 TRAY(1.5f, 0.9f, 0.5f);
// Three points on the front of a patient at the table, from left to right, each at its own height.
const Vec3 LEFT(-0.3f, 1.2f, -0.4f);
const Vec3 MIDDLE(0.0f, 1.45f, -0.45f);
const Vec3 RIGHT(0.3f, 1.3f, -0.4f);

bool Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) { return glm::length(a - b) < tolerance; }
float BladeAngle(const Transform& blade) { return engine::EulerAngles(blade.LocalRotation()).y; }

// Eighth-second frames, a camera in front of and above the table, the tool manager with the
// scissors on its tray (two blades), the sound player with the patient's cutting sound, haptics on,
// and a journal of the stage events. The scissors crawl at 0.4 units a second, so that a test can
// stop them anywhere; the finger is pressed and moved at the screen points of world positions on
// the scissors' horizontal plane.
class CutTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.125f;
  static constexpr int ARRIVAL = 13;    // frames: 1 s of flight, 0.5 s of opening, one to spare
  static constexpr int CLOSING = 7;     // frames: 0.8 s and one to spare
  static constexpr int PIECE_FALL = 5;  // frames: 0.6 s
  static constexpr float CRAWL = 0.4f;

  void SetUp() override {
    SettingsStore::Open(dataDir.String());
    SettingsStore::Instance().DeleteAll();
    SettingsStore::Instance().SetInt("HAPTIC", 1);
    Haptics::Instance().ClearRecord();
    Log::StartCapture();
    Log::ClearCaptured();
    Fruit::RegisterOperation<Cut>(EOperationType::Cut);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;

    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 2.3f, -2.4f), Vec3(0.0f, 1.2f, 0.0f));

    stagetest::AddToolManager(world, *camera);

    SceneObject& object = world.CreateObject("Scissors");
    object.SetActive(false);
    object.transform.SetPosition(TRAY);
    scissors = &object.AddComponent<ScissorsController>();
    scissors->left = world.CreateObject("Left", &object).transform;
    scissors->right = world.CreateObject("Right", &object).transform;
    scissors->movementSpeed = CRAWL;
    object.SetActive(true);

    auto sound = std::make_shared<AudioClip>();
    sound->samples.assign(static_cast<size_t>(sound->sampleRate), 0.1f);
    SceneObject& player = world.CreateObject("AudioManager");
    Orvanta::AudioItem& item = world.CreateObject("Cut", &player).AddComponent<Orvanta::AudioItem>();
    item.AudioType = Orvanta::AudioType::PatlicanKesme;
    item.AudioClip = sound;
    player.AddComponent<Orvanta::AudioManager>();
  }

  void TearDown() override {
    Log::StopCapture();
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
    Haptics::Instance().ClearRecord();
  }

  // A patient with the stage and a point (and a piece that grew there) for each position.
  void BuildPatient(const std::vector<Vec3>& points) {
    SceneObject& root = world.CreateObject("TestPatient");
    root.SetActive(false);
    fruit = &root.AddComponent<Fruit>();
    fruit->AudioType = Orvanta::AudioType::PatlicanKesme;
    cut = &root.AddComponent<Cut>();
    for (size_t i = 0; i < points.size(); ++i) {
      SceneObject& point = world.CreateObject("CutPoint" + std::to_string(i), &root);
      point.transform.SetPosition(points[i]);
      cut->cutPoints.push_back(point.transform);
      SceneObject& piece = world.CreateObject("Sprout" + std::to_string(i), &root);
      piece.transform.SetPosition(points[i]);
      cut->cutPieces.push_back(piece);
    }
    root.SetActive(true);
  }

  // The level starts with the stage; the scissors fly in and open beside the first point.
  void StartStage() {
    world.Step();
    fruit->Init({EOperationType::Cut});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(ARRIVAL);
  }

  // The finger's screen point for a world position, taken level with the scissors.
  Vec2 ScreenOf(Vec3 p) const {
    const Vec3 level(p.x, scissors->transform.Position().y, p.z);
    const Vec3 s = camera->WorldToScreenPoint(level);
    return Vec2(s.x, s.y);
  }
  void Press() {
    world.input.PushMouseDown(ScreenOf(scissors->transform.Position()));
    world.Step();
  }
  // Holds the finger over `p` until the scissors snap or have come as near as they will.
  void SteerTo(Vec3 p, int frames = 24) {
    world.input.PushMouseMove(ScreenOf(p));
    for (int i = 0; i < frames && scissors->IsReadyToCut(); ++i) world.Step();
  }
  void Release() {
    world.input.PushMouseUp(world.input.PointerPosition());
    world.Step();
  }
  // Press, steer onto `p` and let the blades close.
  void CutAt(Vec3 p) {
    Press();
    SteerTo(p);
    Release();
    world.Run(CLOSING);
  }
  void NextPoint() { world.Run(ARRIVAL); }

  float LevelDistance(Vec3 p) const {
    const Vec3 at = scissors->transform.Position();
    return glm::distance(Vec3(at.x, 0.0f, at.z), Vec3(p.x, 0.0f, p.z));
  }
  bool PieceShown(int i) const { return cut->cutPieces[static_cast<size_t>(i)]->ActiveSelf(); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  support::TempFolder dataDir{"cut"};
  World world;
  Camera* camera = nullptr;
  ScissorsController* scissors = nullptr;
  Fruit* fruit = nullptr;
  Cut* cut = nullptr;
  std::vector<std::string> journal;
};

// ---- The snap: within 0.2 of the point, measured level with the scissors ----

struct SnapCase {
  const char* name;
  Vec3 finger;  // where the finger holds the scissors, from the point, level with them
  float lift;   // how far above the point the scissors are held
  bool cuts;
};

class CutSnapTest : public CutTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(CutSnapTest, SnapsOnlyWithinTheSnapDistanceWhateverTheHeight) {
  const SnapCase& c = GetParam();
  BuildPatient({LEFT});
  StartStage();
  ASSERT_TRUE(scissors->IsReadyToCut());
  scissors->transform.SetPosition(scissors->transform.Position() + Vec3(0.0f, c.lift, 0.0f));
  std::vector<Vec3> closedAt;
  scissors->onCut.Add([&] { closedAt.push_back(scissors->transform.Position()); });
  Press();
  SteerTo(LEFT + c.finger);
  EXPECT_EQ(!scissors->IsReadyToCut(), c.cuts) << "left at " << LevelDistance(LEFT);
  world.Run(CLOSING);
  EXPECT_EQ(Count("complete Cut"), c.cuts ? 1 : 0);
  ASSERT_EQ(closedAt.size(), c.cuts ? 1u : 0u);
  if (c.cuts) {
    EXPECT_TRUE(Near(closedAt[0], LEFT)) << "the snap ends exactly on the point";
  }
}

const SnapCase SNAP_CASES[] = {
    {"OnThePoint", Vec3(0.0f), 0.0f, true},
    {"JustInside", Vec3(0.19f, 0.0f, 0.0f), 0.0f, true},
    {"InsideAlongZ", Vec3(0.0f, 0.0f, -0.15f), 0.0f, true},
    {"InsideHighAbove", Vec3(0.1f, 0.0f, 0.1f), 0.6f, true},
    {"JustOutside", Vec3(0.22f, 0.0f, 0.0f), 0.0f, false},
    {"OutsideOnTheDiagonal", Vec3(0.15f, 0.0f, -0.15f), 0.0f, false},
    {"OutsideHighAbove", Vec3(0.25f, 0.0f, 0.0f), 0.6f, false},
};
INSTANTIATE_TEST_SUITE_P(Distances, CutSnapTest, ::testing::ValuesIn(SNAP_CASES),
                         [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

// ---- One stage, start to end ----

TEST_F(CutTest, TheScissorsOpenBesideTheFirstPointFacingTheCamera) {
  BuildPatient({LEFT, RIGHT});
  StartStage();
  EXPECT_EQ(journal, std::vector<std::string>{"start Cut"});
  EXPECT_TRUE(Near(scissors->transform.Position(), LEFT + ScissorsController::WORKING_OFFSET));
  EXPECT_TRUE(Near(scissors->transform.Rotation() * Vec3(0, 0, 1), Vec3(-1, 0, 0))) << "blades toward the point";
  EXPECT_NEAR(BladeAngle(*scissors->left), ScissorsController::LEFT_OPEN_ANGLE, 0.1f);
  EXPECT_NEAR(BladeAngle(*scissors->right), ScissorsController::RIGHT_OPEN_ANGLE, 0.1f);
  EXPECT_TRUE(scissors->IsReadyToCut());
}

TEST_F(CutTest, TheSnapBringsThemOntoThePointAndClosesTheBlades) {
  BuildPatient({MIDDLE, RIGHT});
  StartStage();
  Press();
  SteerTo(MIDDLE + Vec3(0.15f, 0.0f, 0.0f));
  ASSERT_FALSE(scissors->IsReadyToCut());
  EXPECT_TRUE(PieceShown(0)) << "the piece drops only once the blades meet";
  world.Run(CLOSING);
  EXPECT_NEAR(BladeAngle(*scissors->left), ScissorsController::CLOSED_ANGLE, 0.1f);
  EXPECT_NEAR(BladeAngle(*scissors->right), ScissorsController::CLOSED_ANGLE, 0.1f);
  EXPECT_EQ(cut->CutIndex(), 1);
  EXPECT_LT(cut->cutPieces[0]->transform.Position().y, MIDDLE.y) << "the snipped piece drops";
  world.Run(PIECE_FALL);
  EXPECT_FALSE(PieceShown(0));
  EXPECT_TRUE(PieceShown(1));
}

TEST_F(CutTest, PointsAreCutInTheirOrderAndTheLastOneCompletesTheStage) {
  BuildPatient({LEFT, MIDDLE, RIGHT});
  StartStage();
  Press();
  SteerTo(RIGHT);  // the last point first: only the point in progress can be cut
  EXPECT_TRUE(scissors->IsReadyToCut());
  EXPECT_EQ(cut->CutIndex(), 0);
  Release();

  CutAt(LEFT);
  EXPECT_EQ(cut->CutIndex(), 1);
  EXPECT_TRUE(Near(scissors->CutTargetPosition(), MIDDLE)) << "the next point is the middle one";
  NextPoint();
  CutAt(MIDDLE);
  NextPoint();
  EXPECT_EQ(Count("complete Cut"), 0);
  CutAt(RIGHT);
  EXPECT_EQ(Count("complete Cut"), 1);
  world.Run(PIECE_FALL);
  EXPECT_FALSE(PieceShown(0));
  EXPECT_FALSE(PieceShown(1));
  EXPECT_FALSE(PieceShown(2));
  EXPECT_FALSE(cut->IsInitialized());
  world.Run(9);  // back to the tray in 1 s
  EXPECT_TRUE(Near(scissors->transform.Position(), TRAY));
}

TEST_F(CutTest, WithOnePointTheStageCompletesAtTheFirstCut) {
  BuildPatient({MIDDLE});
  StartStage();
  CutAt(MIDDLE);
  EXPECT_EQ(journal, (std::vector<std::string>{"start Cut", "complete Cut"}));
}

TEST_F(CutTest, TheyMoveOnlyWhileTheFingerIsHeld) {
  BuildPatient({LEFT});
  StartStage();
  world.input.PushMouseMove(ScreenOf(LEFT));
  world.Run(8);
  const Vec3 resting = LEFT + ScissorsController::WORKING_OFFSET;
  EXPECT_TRUE(Near(scissors->transform.Position(), resting)) << "a finger in the air steers nothing";
  Press();
  SteerTo(LEFT + Vec3(0.5f, 0.0f, 0.3f), 2);
  Release();
  const Vec3 lifted = scissors->transform.Position();
  EXPECT_FALSE(Near(lifted, resting));
  world.Run(8);
  EXPECT_TRUE(Near(scissors->transform.Position(), lifted)) << "lifting leaves them where they are";
  EXPECT_TRUE(scissors->IsReadyToCut());
}

TEST_F(CutTest, TouchesWhileTheyFlyInDoNothing) {
  BuildPatient({LEFT});
  world.Step();
  fruit->Init({EOperationType::Cut});
  LevelManager::OnLevelStartEvent.Raise();
  world.input.PushMouseDown(ScreenOf(LEFT));  // the finger waits on the point while they come
  world.Run(ARRIVAL - 1);
  EXPECT_EQ(cut->CutIndex(), 0);
  EXPECT_TRUE(Near(scissors->transform.Position(), LEFT + ScissorsController::WORKING_OFFSET, 0.01f));
}

TEST_F(CutTest, ClosingBladesPlayThePatientsCuttingSoundAndTwoPulses) {
  BuildPatient({LEFT, RIGHT});
  StartStage();
  Press();
  SteerTo(LEFT);
  EXPECT_TRUE(Orvanta::AudioManager::Instance->IsAudioPlaying(Orvanta::AudioType::PatlicanKesme));
  world.Run(CLOSING);
  EXPECT_EQ(Haptics::Instance().Recorded().size(), 2u);
  EXPECT_FALSE(Orvanta::AudioManager::Instance->IsAudioPlaying(Orvanta::AudioType::PatlicanKesme))
      << "the sound ends as the blades meet";
}

TEST_F(CutTest, AStageWithoutPointsCompletesAtItsStartRatherThanHangingTheLevel) {
  BuildPatient({});
  StartStage();
  EXPECT_EQ(journal, (std::vector<std::string>{"start Cut", "complete Cut"}));
  EXPECT_TRUE(Log::Contains("Cut: TestPatient has no cut points"));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "content/operations/SliceBinder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/ScalpelController.h"
#include "game/operations/cutting/Slice.h"
#include "game/operations/cutting/StitchController.h"
#include "game/tools/GuideLine.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"
#include "tests/game/operations/StageTestParts.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
using content::ECutAxis;
using Orvanta::EDragAxis;
using Orvanta::EFaceAnimName;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::Slice;
using Orvanta::OperationTools::ScalpelController;

// The test patient: a ball of radius 0.4 centred at (0, 0.8, 0), cut on its front along X or on
// its top along Z.
constexpr float RADIUS = 0.4f;
const Vec3 CENTRE(0.0f, 0.8f, 0.0f);
const Vec3 FRONT_START(-0.2f, 0.6f, -0.283f);
const Vec3 FRONT_END(0.2f, 0.6f, -0.283f);  // 0.4 along +X
const Vec3 TOP_START(0.1f, 1.157f, 0.15f);
const Vec3 TOP_END(0.1f, 1.157f, -0.15f);  // 0.3 along -Z
const Vec3 TRAY(1.5f, 0.9f, 0.5f);
const Vec3 X(1.0f, 0.0f, 0.0f);
const Vec3 Z(0.0f, 0.0f, 1.0f);

struct TestCut {
  Vec3 start, end;
  ECutAxis axis = ECutAxis::X;
  float speedFactor = 1.0f;
};
const TestCut FRONT{FRONT_START, FRONT_END, ECutAxis::X};
const TestCut TOP{TOP_START, TOP_END, ECutAxis::Z};

bool Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) { return glm::length(a - b) < tolerance; }

// Eighth-second frames, a camera above and in front of the table, the tool manager with the
// scalpel on its tray, the sound player with a two-second cutting sound for the patient, haptics
// on, and a journal of the stage events. The finger is pressed, moved and lifted at the screen
// points of world positions on the drag plane.
class SliceTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.125f;
  static constexpr int DESCENT = 5;  // frames: 0.5 s and one to spare
  static constexpr int PAUSE = 9;    // frames: 1 s and one to spare
  static constexpr double CLIP_SECONDS = 2.0;

  void SetUp() override {
    SettingsStore::Open(dataDir.String());
    SettingsStore::Instance().DeleteAll();
    SettingsStore::Instance().SetInt("HAPTIC", 1);
    Haptics::Instance().ClearRecord();
    Log::StartCapture();
    Log::ClearCaptured();
    Fruit::RegisterOperation<Slice>(EOperationType::Slice);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;

    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 2.4f, -1.8f), Vec3(0.0f, 0.7f, 0.0f));

    stagetest::AddToolManager(world, *camera);
    AddScalpel();

    auto cutSound = std::make_shared<AudioClip>();
    cutSound->samples.assign(static_cast<size_t>(CLIP_SECONDS * cutSound->sampleRate), 0.1f);
    clip = cutSound;
    SceneObject& player = world.CreateObject("AudioManager");
    Orvanta::AudioItem& item = world.CreateObject("Cut", &player).AddComponent<Orvanta::AudioItem>();
    item.AudioType = Orvanta::AudioType::ElmaKesme;
    item.AudioClip = clip;
    player.AddComponent<Orvanta::AudioManager>();
  }

  void TearDown() override {
    Log::StopCapture();
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
    Haptics::Instance().ClearRecord();
  }

  // A scalpel on the tray; the newest one is the tool manager's.
  void AddScalpel() {
    SceneObject& object = world.CreateObject("Scalpel");
    object.SetActive(false);
    object.transform.SetPosition(TRAY);
    scalpel = &object.AddComponent<ScalpelController>();
    object.SetActive(true);
  }

  // The patient as the scene builder makes it: its parts, then the stage bound onto them.
  void BuildPatient(const std::vector<TestCut>& cuts) {
    SceneObject& root = world.CreateObject("TestPatient");
    root.SetActive(false);
    fruit = &root.AddComponent<Fruit>();
    fruit->AudioType = Orvanta::AudioType::ElmaKesme;
    content::PatientParts parts;
    parts.root = root;
    SceneObject& bodyObject = world.CreateObject("Body", &root);
    bodyObject.transform.SetPosition(CENTRE);
    Mesh mesh = content::MeshFactory::Sphere(RADIUS, 32, 16);
    for (size_t i = 0; i < cuts.size(); ++i)
      content::MeshShaping::AddSlit(mesh, "Cut" + std::to_string(i), cuts[i].start - CENTRE, cuts[i].end - CENTRE,
                                    0.05f, 0.04f);
    body = &bodyObject.AddComponent<SkinnedMeshRenderer>();
    body->SetSharedMesh(std::make_shared<Mesh>(std::move(mesh)));
    parts.bodyRenderer = *body;
    for (size_t i = 0; i < cuts.size(); ++i) {
      SceneObject& cut = world.CreateObject("Cut" + std::to_string(i), &root);
      content::PatientCut built;
      built.blendShapeIndex = static_cast<int>(i);
      built.object = cut;
      built.start = world.CreateObject("Start", &cut);
      built.start->transform.SetPosition(cuts[i].start);
      built.end = world.CreateObject("End", &cut);
      built.end->transform.SetPosition(cuts[i].end);
      MeshRenderer& strip = world.CreateObject("GuideLine", &cut).AddComponent<MeshRenderer>();
      strip.mesh = std::make_shared<Mesh>(content::MeshFactory::Plane(0.05f, 0.4f));
      auto material = std::make_shared<Material>();
      material->SetFloat(Orvanta::GuideLine::OPACITY, 1.0f);
      strip.SetSharedMaterial(material);
      built.guideLine = strip;
      built.axis = cuts[i].axis;
      built.speedFactor = cuts[i].speedFactor;
      parts.cuts.push_back(built);
    }
    slice = &content::SliceBinder::Bind(parts);
    root.SetActive(true);
    fruit->onSetFaceAnimation.Add([this](Orvanta::SFaceAnim face) { faces.push_back(face.animName); });
  }

  // The patient prepares the stage; the level start brings the scalpel in.
  void BeginStage() {
    world.Step();
    fruit->Init({EOperationType::Slice});
    LevelManager::OnLevelStartEvent.Raise();
  }
  void StartStage() {
    BeginStage();
    world.Run(PAUSE);
  }

  Vec2 ScreenOf(Vec3 p) const {
    const Vec3 s = camera->WorldToScreenPoint(p);
    return Vec2(s.x, s.y - 1.0f);  // the scalpel reads the point a pixel above the finger
  }
  void Press(Vec3 p) {
    finger = p;
    world.input.PushMouseDown(ScreenOf(p));
    world.Step();
  }
  void DragTo(Vec3 p, int frames = 4) {
    const Vec3 from = finger;
    for (int i = 1; i <= frames; ++i) {
      world.input.PushMouseMove(ScreenOf(Lerp(from, p, static_cast<float>(i) / static_cast<float>(frames))));
      world.Step();
      for (int s = 0; s < body->BlendShapeCount(); ++s) highestWeight = std::max(highestWeight, Weight(s));
    }
    finger = p;
  }
  void Release() {
    world.input.PushMouseUp(ScreenOf(finger));
    world.Step();
  }
  // A press on the cut's start that waits out the descent.
  void TouchDown(Vec3 p) {
    Press(p);
    world.Run(DESCENT);
  }

  // Where the blade waits above point `p` of cut `cut`.
  Vec3 HoverOver(int cut, Vec3 p) const {
    const std::optional<Vec3>& lift = slice->sliceables[static_cast<size_t>(cut)].hoverLift;
    return lift ? p + *lift : Vec3(p.x + 0.1f, 1.3f, p.z);
  }

  float Weight(int cut) const { return body->GetBlendShapeWeight(cut); }
  float Opacity(int cut) const { return slice->sliceables[static_cast<size_t>(cut)].guideLine->GetOpacity(); }
  size_t Pulses() const { return Haptics::Instance().Recorded().size(); }
  bool CutSoundPlaying() const { return Orvanta::AudioManager::Instance->IsAudioPlaying(fruit->AudioType); }
  const AudioSource* CutSource() const {
    for (const auto& source : Orvanta::AudioManager::Instance->AudioSources())
      if (source && source->clip == clip && source->IsPlaying()) return source.Get();
    return nullptr;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  support::TempFolder dataDir{"slice"};
  World world;
  Camera* camera = nullptr;
  ScalpelController* scalpel = nullptr;
  AudioClipPtr clip;
  Fruit* fruit = nullptr;
  SkinnedMeshRenderer* body = nullptr;
  Slice* slice = nullptr;
  Vec3 finger{0.0f};
  float highestWeight = 0.0f;
  std::vector<std::string> journal;
  std::vector<EFaceAnimName> faces;
};

// ---- How far one drag opens a single cut ----

struct OpeningCase {
  const char* name;
  TestCut cut;
  Vec3 move;  // of the finger from the cut's start, on the drag plane
  float weight;
};

class SliceOpeningTest : public SliceTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(SliceOpeningTest, OpensByTheFingersTravelAlongTheCut) {
  const OpeningCase& c = GetParam();
  BuildPatient({c.cut});
  StartStage();
  TouchDown(c.cut.start);
  DragTo(c.cut.start + c.move);
  EXPECT_NEAR(Weight(0), c.weight, 0.5f);
  EXPECT_LE(highestWeight, 100.0f);
  EXPECT_NEAR(Opacity(0), c.weight >= 96.0f ? 0.0f : (100.0f - c.weight) / 100.0f, 0.01f);
  EXPECT_EQ(Count("complete Slice"), c.weight >= 96.0f ? 1 : 0);
}

const OpeningCase OPENING_CASES[] = {
    {"XHalfWay", FRONT, 0.2f * X, 50.0f},
    {"XNinetyPercent", FRONT, 0.36f * X, 90.0f},
    {"XAt97SnapsOpen", FRONT, 0.388f * X, 100.0f},
    {"XAgainstTheCut", FRONT, -0.2f * X, 0.0f},
    {"XAcrossTheCut", FRONT, -0.2f * Z, 0.0f},
    {"XTwiceAsFastStopsAt100", {FRONT_START, FRONT_END, ECutAxis::X, 2.0f}, 0.3f * X, 100.0f},
    {"XHalfAsFast", {FRONT_START, FRONT_END, ECutAxis::X, 0.5f}, 0.4f * X, 50.0f},
    {"ZHalfWay", TOP, -0.15f * Z, 50.0f},
    {"ZAgainstTheCut", TOP, 0.15f * Z, 0.0f},
    {"ZAlongX", TOP, 0.2f * X, 0.0f},
    {"NoneIsTakenAsZ", {TOP_START, TOP_END, ECutAxis::None}, -0.15f * Z, 50.0f},
    {"NoneAlongX", {TOP_START, TOP_END, ECutAxis::None}, 0.2f * X, 0.0f},
    {"YAlongX", {FRONT_START, FRONT_END, ECutAxis::Y}, 0.4f * X, 0.0f},
    {"YTowardMinusZ", {FRONT_START, FRONT_END, ECutAxis::Y}, -0.3f * Z, 0.0f},
};
std::string CaseName(const ::testing::TestParamInfo<OpeningCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Cuts, SliceOpeningTest, ::testing::ValuesIn(OPENING_CASES), CaseName);

// ---- The same stroke at any frame rate ----

struct FrameRateCase {
  const char* name;
  float step;  // seconds a frame
};

class SliceFrameRateTest : public SliceTest, public ::testing::WithParamInterface<FrameRateCase> {
 protected:
  int Frames(float seconds) const { return static_cast<int>(std::lround(seconds / GetParam().step)); }
};

// A player's rhythm: the finger sets off a little before the blade lands (0.4 s into its 0.5 s
// descent) and drags 0.3 along the cut in 1.2 s. Only what it travels after the landing counts,
// 0.275 of the 0.4 cut, whether frames are a fifth of a second or four thousandths.
TEST_P(SliceFrameRateTest, AHoldAndDragOpensTheSameCut) {
  world.fixedDelta = GetParam().step;
  BuildPatient({FRONT});
  BeginStage();
  world.Run(Frames(1.2f));
  Press(FRONT_START);
  world.Run(Frames(0.4f) - 1);
  const Vec3 end = FRONT_START + 0.3f * X;
  const int drag = Frames(1.2f);
  for (int i = 1; i <= drag; ++i) {
    world.input.PushMouseMove(ScreenOf(Lerp(FRONT_START, end, static_cast<float>(i) / static_cast<float>(drag))));
    world.Step();
  }
  world.Run(2);
  EXPECT_NEAR(Weight(0), 68.75f, 0.5f);
  EXPECT_EQ(Count("complete Slice"), 0);
  DragTo(FRONT_START + 0.42f * X, 2);
  EXPECT_EQ(Count("complete Slice"), 1);
}

const FrameRateCase FRAME_RATE_CASES[] = {{"FiveFramesASecond", 0.2f}, {"TwoHundredFiftyFramesASecond", 0.004f}};
std::string FrameRateName(const ::testing::TestParamInfo<FrameRateCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Steps, SliceFrameRateTest, ::testing::ValuesIn(FRAME_RATE_CASES), FrameRateName);

// ---- One stage, start to end ----

TEST_F(SliceTest, TheBladeFollowsTheOpeningCut) {
  BuildPatient({FRONT});
  StartStage();
  EXPECT_TRUE(Near(scalpel->transform.Position(), HoverOver(0, FRONT_START)));
  TouchDown(FRONT_START);
  EXPECT_TRUE(Near(scalpel->transform.Position(), FRONT_START));
  DragTo(FRONT_START + 0.1f * X);
  EXPECT_TRUE(Near(slice->CurrentPoint(), Lerp(FRONT_START, FRONT_END, 0.25f), 0.005f));
  EXPECT_TRUE(Near(scalpel->transform.Position(), slice->CurrentPoint()));
}

// The table lifts the patient above the scalpel's own hover height: the blade waits off the skin,
// higher than the point it will touch and out in front of the cut, never inside the patient.
TEST_F(SliceTest, TheBladeWaitsClearOfTheSkinAboveEveryCut) {
  BuildPatient({FRONT, TOP});
  for (int cut = 0; cut < 2; ++cut) {
    const Vec3 start = slice->sliceables[static_cast<size_t>(cut)].startPoint->Position();
    const Vec3 hover = HoverOver(cut, start);
    EXPECT_GE(glm::distance(hover, CENTRE), RADIUS + 0.08f) << "cut " << cut;
    EXPECT_GT(hover.y, start.y + 0.05f) << "cut " << cut;
  }
  StartStage();
  TouchDown(FRONT_START);
  DragTo(FRONT_START + 0.2f * X);
  Release();
  world.Run(DESCENT);
  const Vec3 waiting = scalpel->transform.Position();
  EXPECT_TRUE(Near(waiting, HoverOver(0, slice->CurrentPoint())));
  EXPECT_GE(glm::distance(waiting, CENTRE), RADIUS + 0.08f);
}

TEST_F(SliceTest, TheScalpelComingInSwitchesTheStitchToolOff) {
  Orvanta::StitchController& stitch = world.CreateObject("Stitch").AddComponent<Orvanta::StitchController>();
  stitch.Init(EDragAxis::X);
  ASSERT_TRUE(stitch.IsActive());
  BuildPatient({FRONT});
  BeginStage();
  EXPECT_FALSE(stitch.IsActive());
}

TEST_F(SliceTest, ADragAgainstTheCutOpensNothingButMovesTheReferencePoint) {
  BuildPatient({FRONT});
  StartStage();
  const Vec3 middle = Lerp(FRONT_START, FRONT_END, 0.5f);
  TouchDown(middle);
  DragTo(middle - 0.1f * X);
  EXPECT_EQ(Weight(0), 0.0f);
  EXPECT_EQ(Pulses(), 0u);
  EXPECT_FALSE(scalpel->IsVibrating());
  DragTo(middle - 0.05f * X);  // back toward +X: only these 0.05 count
  EXPECT_NEAR(Weight(0), 12.5f, 0.5f);
}

TEST_F(SliceTest, WithOneCutTheStageCompletesAtTheStepThatOpensIt) {
  BuildPatient({FRONT});
  StartStage();
  EXPECT_EQ(journal, std::vector<std::string>{"start Slice"});
  TouchDown(FRONT_START);
  DragTo(FRONT_START + 0.3f * X);
  EXPECT_EQ(Count("complete Slice"), 0);
  DragTo(FRONT_START + 0.39f * X, 1);
  EXPECT_EQ(Count("complete Slice"), 1);
  EXPECT_EQ(Weight(0), 100.0f);
  EXPECT_TRUE(Log::Contains("currentSliceableIndex: 0"));
  EXPECT_EQ(slice->GetOwner(), nullptr);
  EXPECT_FALSE(slice->IsInitialized());
  EXPECT_FALSE(slice->sliceables[0].guideLine->gameObject.ActiveSelf());
  EXPECT_FALSE(scalpel->IsActive());
  EXPECT_TRUE(scalpel->onDrag.Empty());
  DragTo(FRONT_START + 0.5f * X);  // the finger goes on: nothing more happens
  EXPECT_EQ(Count("complete Slice"), 1);
  world.Run(PAUSE);
  EXPECT_TRUE(Near(scalpel->transform.Position(), TRAY));
}

TEST_F(SliceTest, ATouchLiftedBeforeTheDescentEndsNeverBecomesReady) {
  BuildPatient({FRONT});
  StartStage();
  Press(FRONT_START);
  DragTo(FRONT_START + 0.2f * X, 2);
  Release();
  world.Run(PAUSE);
  EXPECT_FALSE(scalpel->IsReadyToRay());
  EXPECT_FALSE(scalpel->ShouldMove());
  EXPECT_EQ(Weight(0), 0.0f);
  EXPECT_EQ(Pulses(), 0u);
  EXPECT_TRUE(Near(scalpel->transform.Position(), HoverOver(0, FRONT_START)));
}

TEST_F(SliceTest, TouchesDuringTheFirstPauseOpenNothing) {
  BuildPatient({FRONT});
  BeginStage();
  Press(FRONT_START);  // the scalpel is still gliding in
  DragTo(FRONT_END, PAUSE + DESCENT);
  EXPECT_TRUE(scalpel->IsActive());
  EXPECT_FALSE(scalpel->IsReadyToRay());
  EXPECT_EQ(Weight(0), 0.0f);
  Release();
  TouchDown(FRONT_START);
  DragTo(FRONT_START + 0.2f * X);
  EXPECT_NEAR(Weight(0), 50.0f, 0.5f);
}

// ---- Cut after cut ----

TEST_F(SliceTest, AFinishedCutLiftsTheBladeAndTheNextOneNeedsANewTouch) {
  BuildPatient({FRONT, TOP});
  StartStage();
  TouchDown(FRONT_START);
  DragTo(FRONT_END + 0.01f * X);
  EXPECT_EQ(Weight(0), 100.0f);
  EXPECT_EQ(slice->CurrentSliceableIndex(), 1);
  EXPECT_FALSE(scalpel->IsReadyToRay());
  DragTo(finger - 0.4f * Z, 16);  // still held, toward the next cut's direction
  EXPECT_EQ(Weight(1), 0.0f);
  EXPECT_TRUE(Near(scalpel->transform.Position(), HoverOver(1, TOP_START)));
  EXPECT_EQ(scalpel->DragAxis(), EDragAxis::Z);
  EXPECT_EQ(Weight(0), 100.0f);  // the finished cut stays open, its guide line shown but clear
  EXPECT_TRUE(slice->sliceables[0].guideLine->gameObject.ActiveSelf());
  EXPECT_EQ(Opacity(0), 0.0f);

  Release();
  Press(TOP_START);
  DragTo(TOP_START - 0.05f * Z, 2);  // during the descent
  EXPECT_EQ(Weight(1), 0.0f);
  world.Run(DESCENT);
  DragTo(finger - 0.3f * Z);
  EXPECT_EQ(Weight(1), 100.0f);
  EXPECT_EQ(Count("complete Slice"), 1);
  EXPECT_TRUE(Log::Contains("currentSliceableIndex: 1"));
}

TEST_F(SliceTest, ATouchDuringTheLiftBetweenCutsStillBringsTheScalpelToTheNextCut) {
  BuildPatient({FRONT, TOP});
  StartStage();
  TouchDown(FRONT_START);
  DragTo(FRONT_END + 0.01f * X);
  Release();
  Press(finger);  // while the blade is still lifting
  world.Run(2 * PAUSE);
  EXPECT_TRUE(Near(scalpel->transform.Position(), HoverOver(1, TOP_START)));
  EXPECT_EQ(scalpel->DragAxis(), EDragAxis::Z);
  EXPECT_FALSE(scalpel->IsReadyToRay());
  Release();
  TouchDown(TOP_START);
  DragTo(TOP_START - 0.15f * Z);
  EXPECT_NEAR(Weight(1), 50.0f, 0.5f);
}

TEST_F(SliceTest, StepsBetweenCutsAreIgnoredUntilThePauseEnds) {
  BuildPatient({FRONT, TOP});
  StartStage();
  TouchDown(FRONT_START);
  DragTo(FRONT_END + 0.01f * X);
  ASSERT_EQ(slice->CurrentSliceableIndex(), 1);
  scalpel->onDrag.Raise(Vec3(0.0f, 0.0f, 0.03f));
  EXPECT_EQ(Weight(1), 0.0f);
  world.Run(PAUSE);
  scalpel->onDrag.Raise(Vec3(0.0f, 0.0f, 0.03f));
  EXPECT_NEAR(Weight(1), 10.0f, 0.01f);
}

// ---- Feedback ----

TEST_F(SliceTest, ThePatientFearsTheBladeAndCalmsWhenItLifts) {
  BuildPatient({FRONT});
  StartStage();
  faces.clear();
  TouchDown(FRONT_START);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(faces[0] == EFaceAnimName::Fear || faces[0] == EFaceAnimName::Scream || faces[0] == EFaceAnimName::Angry);
  Release();
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[1], EFaceAnimName::Idle);
}

TEST_F(SliceTest, TheHapticsPulseOnceTheBladeCutsAndStopWhenTheFingerLifts) {
  BuildPatient({FRONT});
  StartStage();
  TouchDown(FRONT_START);
  EXPECT_EQ(Pulses(), 0u);
  DragTo(FRONT_START + 0.2f * X);
  EXPECT_GE(Pulses(), 3u);
  for (const Haptics::Record& record : Haptics::Instance().Recorded()) EXPECT_EQ(record.impact, EImpact::Medium);
  Release();
  const size_t afterLift = Pulses();
  world.Run(4);
  EXPECT_EQ(Pulses(), afterLift);
}

TEST_F(SliceTest, TheCutSoundStopsWhenTheFingerRestsAndResumesWhereTheCutIs) {
  BuildPatient({FRONT});
  StartStage();
  TouchDown(FRONT_START);
  DragTo(FRONT_START + 0.1f * X, 2);
  EXPECT_TRUE(CutSoundPlaying());
  world.Run(3);  // the finger rests on the skin
  EXPECT_FALSE(CutSoundPlaying());
  DragTo(FRONT_START + 0.2f * X, 1);
  ASSERT_NE(CutSource(), nullptr);
  const double resumedAt = Weight(0) / 100.0 * CLIP_SECONDS;
  EXPECT_GE(CutSource()->Time(), resumedAt - 0.01);
  EXPECT_LE(CutSource()->Time(), resumedAt + 2 * FRAME);
}

TEST_F(SliceTest, TheCutSoundKeepsPlayingWhileTheFingerMoves) {
  BuildPatient({FRONT});
  StartStage();
  TouchDown(FRONT_START);
  for (int i = 1; i <= 8; ++i) {
    DragTo(FRONT_START + 0.03f * static_cast<float>(i) * X, 1);
    EXPECT_TRUE(CutSoundPlaying()) << "step " << i;
  }
}

TEST_F(SliceTest, TheCutSoundStopsWhenTheFingerLiftsMidStroke) {
  BuildPatient({FRONT});
  AddScalpel();  // made after the patient, the scalpel reads its steps after the stage's own frame step
  StartStage();
  TouchDown(FRONT_START);
  DragTo(FRONT_START + 0.1f * X, 2);
  ASSERT_TRUE(CutSoundPlaying());
  world.input.PushMouseUp(ScreenOf(FRONT_START + 0.2f * X));  // lifted on the move, far from the last step
  world.Step();
  EXPECT_FALSE(CutSoundPlaying());
}

// ---- The hint ----

// On the first levels "HOLD & DRAG" shows whenever the stage waits for a stroke: when the cut is
// ready, and again after a stroke that cut nothing (a swipe quicker than the blade's descent).
TEST_F(SliceTest, TheHoldAndDragHintShowsWhileTheStageWaitsForAStroke) {
  Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/tests/data");
  world.CreateObject("LevelManager").AddComponent<LevelManager>();
  Resources::SetRoot("");
  SceneObject& layer = world.CreateObject("TutorialMenu");
  SceneObject& hint = world.CreateObject("dragControlTut", &layer);
  layer.AddComponent<Orvanta::UI::TutorialMenu>().Bind(layer);
  BuildPatient({FRONT});
  BeginStage();
  EXPECT_FALSE(hint.ActiveSelf());  // the scalpel is still gliding in
  world.Run(PAUSE);
  EXPECT_TRUE(hint.ActiveSelf());
  Press(FRONT_START);
  DragTo(FRONT_START + 0.3f * X, 2);  // a swipe within the descent
  Release();
  EXPECT_EQ(Weight(0), 0.0f);
  EXPECT_TRUE(hint.ActiveSelf());
  world.Run(DESCENT);
  TouchDown(FRONT_START);
  DragTo(FRONT_START + 0.1f * X, 1);
  EXPECT_FALSE(hint.ActiveSelf());
  Release();
  EXPECT_FALSE(hint.ActiveSelf());  // that stroke cut: the player knows how
  world.Run(DESCENT);
  TouchDown(slice->CurrentPoint());
  DragTo(FRONT_END + 0.02f * X);
  EXPECT_EQ(Count("complete Slice"), 1);
  EXPECT_FALSE(hint.ActiveSelf());
}

// ---- Switching off ----

TEST_F(SliceTest, AfterTheLevelCompletesTheScalpelNoLongerReacts) {
  BuildPatient({FRONT, TOP});
  StartStage();
  TouchDown(FRONT_START);
  DragTo(FRONT_START + 0.1f * X);
  LevelManager::OnLevelCompleteEvent.Raise(1, {});
  EXPECT_FALSE(scalpel->IsActive());
  EXPECT_FALSE(scalpel->IsReadyToRay());
  EXPECT_TRUE(scalpel->onDrag.Empty());
  const float weight = Weight(0);
  const size_t pulses = Pulses();
  const Vec3 standing = scalpel->transform.Position();
  DragTo(FRONT_END);
  Release();
  faces.clear();
  TouchDown(FRONT_START);
  EXPECT_EQ(Weight(0), weight);
  EXPECT_EQ(Pulses(), pulses);
  EXPECT_TRUE(faces.empty());
  EXPECT_TRUE(Near(scalpel->transform.Position(), standing));
}

TEST_F(SliceTest, APatientHiddenDuringTheFirstPauseSendsTheScalpelBack) {
  BuildPatient({FRONT});
  BeginStage();
  world.Run(4);
  fruit->gameObject.SetActive(false);
  world.Run(2 * PAUSE);
  EXPECT_FALSE(slice->IsStarted());
  EXPECT_FALSE(scalpel->IsActive());
  EXPECT_TRUE(scalpel->onDrag.Empty());
  EXPECT_TRUE(Near(scalpel->transform.Position(), TRAY));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/cutting/StitchNeedle.h"
#include "game/operations/cutting/Stitching.h"
#include "game/ui/SwipeTutorial.h"
#include "tests/game/operations/StageTestParts.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Orvanta;
using engine::Vec2;
using engine::Vec3;

// Where a wound lies on the test patient, a flat body of 2 x 2 units in the xz plane seen from
// above, so that both X and Z wounds lie under the finger.
struct WoundLayout {
  EDragAxis axis;
  Vec3 start;  // closing runs from the end towards the start
  Vec3 end;
  float speedFactor = 1.0f;
  bool isZeroClose = false;
};

const WoundLayout X_WOUND{EDragAxis::X, Vec3(-0.6f, 0.0f, 0.3f), Vec3(0.6f, 0.0f, 0.3f)};  // closes toward -X
const WoundLayout Z_WOUND{EDragAxis::Z, Vec3(0.7f, 0.0f, 0.6f), Vec3(0.7f, 0.0f, -0.6f)};  // closes toward +Z
const Vec3 OFF_PATIENT(0.0f, 0.0f, 1.4f);  // on screen, beyond the body's far edge

// A camera looking straight down at the test patient, the scene's stitch controller and the
// patient with its Stitching stage. Frames of 1/20 s: the thread fades in over 40 of them.
class StitchingTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.05f;
  static constexpr int FADE_FRAMES = 41;

  void SetUp() override {
    world.fixedDelta = FRAME;
    engine::Haptics::Instance().SetEnabled(true);
    engine::Haptics::Instance().ClearRecord();
    Fruit::RegisterOperation<Stitching>(EOperationType::Stitch);
    stagetest::JournalStageEvents(journal);
    engine::SceneObject& hintObject = world.CreateObject("SwipeTutorial");
    hint = &hintObject.AddComponent<UI::SwipeTutorial>();
    hint->hand = world.CreateObject("Hand", &hintObject).transform;

    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<engine::Camera>();
    eye.transform.SetPosition(Vec3(0.0f, 4.0f, 0.0f));
    eye.transform.LookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));  // screen up is +Z, screen right +X
    controller = &world.CreateObject("StitchController").AddComponent<StitchController>();
  }

  void TearDown() override {
    LevelManager::ClearStaticEvents();
    Fruit::ClearOperationTable();
  }

  void BuildPatient(const std::vector<WoundLayout>& wounds) {
    engine::SceneObject& root = world.CreateObject("TestMelon");
    root.SetActive(false);
    fruit = &root.AddComponent<Fruit>();
    stitching = &root.AddComponent<Stitching>();
    fruit->onSetFaceAnimation.Add([this](SFaceAnim face) { faces.push_back(face); });

    engine::SceneObject& bodyObject = world.CreateObject("Body", &root);
    bodyObject.layer = Constants::FRUIT_LAYER;
    auto mesh = std::make_shared<engine::Mesh>(content::MeshFactory::Plane(2.0f, 2.0f, 24, 24));
    for (size_t i = 0; i < wounds.size(); ++i)
      content::MeshShaping::AddSlit(*mesh, "Wound" + std::to_string(i), wounds[i].start, wounds[i].end, 0.08f, 0.05f);
    bruise = content::MeshShaping::AddSwelling(*mesh, "Bruise", Vec3(-0.5f, 0.0f, -0.5f), 0.2f, 0.05f);
    bodyObject.AddComponent<engine::MeshCollider>().SetTriangles(mesh->positions, mesh->indices);
    body = &bodyObject.AddComponent<engine::SkinnedMeshRenderer>();
    body->SetSharedMesh(mesh);
    body->SetSharedMaterial(std::make_shared<engine::Material>(engine::EShader::Toon, "Skin"));
    fruit->fruitSkinnedMesh = body;

    for (size_t i = 0; i < wounds.size(); ++i) {
      const WoundLayout& layout = wounds[i];
      engine::SceneObject& wound = world.CreateObject("Wound" + std::to_string(i), &root);
      Stitching::Stitch stitch;
      stitch.blendShapeIndex = static_cast<int>(i);
      engine::SceneObject& start = world.CreateObject("Start" + std::to_string(i), &wound);
      start.transform.SetPosition(layout.start);
      engine::SceneObject& end = world.CreateObject("End" + std::to_string(i), &wound);
      end.transform.SetPosition(layout.end);
      stitch.startPoint = start.transform;
      stitch.endPoint = end.transform;

      const Vec3 lift(0.0f, 0.01f, 0.0f);
      const std::vector<Vec3> seam{layout.end + lift, layout.start + lift};
      auto threadMesh = std::make_shared<engine::Mesh>(content::MeshFactory::Tube(seam, 0.005f, 6));
      content::MeshShaping::AddShapeByFunction(*threadMesh, "Progress", [](Vec3, Vec3 n) { return n * 0.003f; });
      auto& thread = world.CreateObject("Thread", &wound).AddComponent<engine::SkinnedMeshRenderer>();
      thread.SetSharedMesh(threadMesh);
      auto material = std::make_shared<engine::Material>(engine::EShader::Toon, "Thread");
      material->SetFloat("_Opacity", 1.0f);
      thread.SetSharedMaterial(material);
      stitch.stitchSkinnedMesh = thread;
      threads.push_back(&thread);

      auto& line = world.CreateObject("Line", &wound).AddComponent<engine::MeshRenderer>();
      stitch.threadLine = line;
      for (int k = 0; k <= 4; ++k) stitch.threadPath.push_back(glm::mix(layout.end, layout.start, k / 4.0f) + lift);
      lines.push_back(&line);

      stitch.swipeTutorial = hint;
      stitch.speedFactor = layout.speedFactor;
      stitch.axis = layout.axis;
      stitch.isZeroClose = layout.isZeroClose;
      stitching->stitches.push_back(stitch);
    }
    stitching->threadMeshBuilder = [this](std::span<const Vec3> points) {
      builtThreads.emplace_back(points.begin(), points.end());
      return content::MeshFactory::Tube(points, 0.005f, 6);
    };
    root.SetActive(true);
    Step();  // the stage's first frame hides the threads
  }

  // The first stage of a level: prepared when the patient arrives, begun by the level start.
  void BeginStage() {
    fruit->Init({EOperationType::Stitch});
    LevelManager::OnLevelStartEvent.Raise();
  }
  void BeginStageAndWaitForThread() {
    BeginStage();
    Step(FADE_FRAMES);
  }

  Vec2 Screen(Vec3 point) const {
    const Vec3 screen = camera->WorldToScreenPoint(point);
    return Vec2(screen.x, screen.y);
  }
  void Step(int frames = 1) { world.Run(frames); }
  void Press(Vec3 point) {
    finger = point;
    world.input.PushMouseDown(Screen(point));
    Step();
  }
  void MoveTo(Vec3 point) {
    finger = point;
    world.input.PushMouseMove(Screen(point));
    Step();
  }
  // Moves the held finger by `offset` in `frames` equal steps.
  void Stroke(Vec3 offset, int frames = 8) {
    const Vec3 from = finger;
    for (int i = 1; i <= frames; ++i) MoveTo(from + offset * (static_cast<float>(i) / static_cast<float>(frames)));
  }
  void Release() {
    world.input.PushMouseUp(Screen(finger));
    Step();
  }
  // Presses at a wound's end and draws the held finger to its start.
  void SewAlong(const WoundLayout& wound) {
    Press(wound.end);
    Stroke(wound.start - wound.end);
  }

  // The scene's needle resting at NEEDLE_REST, its eye 0.1 above its tip. Add before the stage begins.
  void AddNeedle() {
    engine::SceneObject& object = world.CreateObject("Needle");
    object.SetActive(false);
    object.transform.SetPosition(NEEDLE_REST);
    engine::SceneObject& model = world.CreateObject("Model", &object);
    engine::SceneObject& eye = world.CreateObject("Eye", &model);
    eye.transform.SetLocalPosition(Vec3(0.0f, 0.1f, 0.0f));
    needle = &object.AddComponent<StitchNeedle>();
    needle->model = model.transform;
    needle->eye = eye.transform;
    object.SetActive(true);
  }
  // How far on the screen the needle's tip is from where it would be held over `point`.
  float TipOffScreen(Vec3 point) const {
    return glm::distance(Screen(needle->TipPosition()), Screen(needle->HeldAt(point)));
  }
  static constexpr float PIXELS = 1.5f;  // the controller reads the patient a pixel above the finger

  // The scene's sound player with the stitch cue, on a settings store of its own.
  void AddStitchCue() {
    engine::SettingsStore::Open(data.String());
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "Stitch";
    clip->samples.assign(static_cast<size_t>(0.2 * clip->sampleRate), 0.1f);
    engine::SceneObject& player = world.CreateObject("AudioManager");
    AudioItem& item = world.CreateObject("Stitch", &player).AddComponent<AudioItem>();
    item.AudioType = AudioType::Stitch;
    item.AudioClip = engine::AudioClipPtr(clip);
    player.AddComponent<AudioManager>();
  }
  int StitchCues() {
    int cues = 0;
    for (const auto& record : world.Service<engine::AudioSystem>().mixer.Played()) cues += record.clipName == "Stitch";
    return cues;
  }

  float Wound(int i) const { return body->GetBlendShapeWeight(i); }
  float Thread(int i) const { return threads[static_cast<size_t>(i)]->GetBlendShapeWeight(0); }
  size_t Pulses() const { return engine::Haptics::Instance().Recorded().size(); }

  engine::World world;
  engine::Camera* camera = nullptr;
  StitchController* controller = nullptr;
  UI::SwipeTutorial* hint = nullptr;
  Fruit* fruit = nullptr;
  Stitching* stitching = nullptr;
  engine::SkinnedMeshRenderer* body = nullptr;
  int bruise = -1;
  std::vector<engine::SkinnedMeshRenderer*> threads;
  std::vector<engine::MeshRenderer*> lines;
  std::vector<std::vector<Vec3>> builtThreads;
  std::vector<std::string> journal;
  std::vector<SFaceAnim> faces;
  Vec3 finger{0.0f};
  StitchNeedle* needle = nullptr;
  support::TempFolder data{"stitching"};

  static inline const Vec3 NEEDLE_REST{1.6f, 0.5f, -0.8f};
};

using Lines = std::vector<std::string>;
constexpr float NEAR_WEIGHT = 1.0f;

TEST_F(StitchingTest, APreparedFirstStageShowsItsWoundsOpenAndBeginsWithTheLevel) {
  BuildPatient({X_WOUND, Z_WOUND});
  fruit->Init({EOperationType::Stitch});
  EXPECT_EQ(Wound(0), 100.0f);
  EXPECT_EQ(Wound(1), 100.0f);
  EXPECT_FALSE(threads[0]->Enabled());
  EXPECT_FALSE(controller->IsActive());

  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_EQ(journal, Lines{"start Stitch"});
  EXPECT_TRUE(controller->IsActive());
  EXPECT_EQ(controller->GetAxis(), EDragAxis::X);
  EXPECT_TRUE(threads[0]->Enabled());
  EXPECT_FALSE(threads[1]->Enabled());
  EXPECT_EQ(threads[0]->GetMaterial().GetFloat("_Opacity", -1.0f), 0.0f);
}

TEST_F(StitchingTest, OnlyTheWoundsAreOpenedNotTheBodysOtherShapes) {
  BuildPatient({X_WOUND});
  BeginStage();
  EXPECT_EQ(Wound(0), 100.0f);
  EXPECT_EQ(body->GetBlendShapeWeight(bruise), 0.0f);
}

// Finger travel equal to the wound's length along its axis closes 100 x speedFactor.
struct TravelCase {
  float speedFactor;
  float travel;  // fraction of the wound's length, toward its start
  float wound;
};

void PrintTo(const TravelCase& c, std::ostream* os) { *os << "speed " << c.speedFactor << ", travel " << c.travel; }

class StitchingTravelTest : public StitchingTest, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(StitchingTravelTest, TheWoundClosesWithTheDistanceTravelledAlongIt) {
  const TravelCase c = GetParam();
  WoundLayout layout = X_WOUND;
  layout.speedFactor = c.speedFactor;
  BuildPatient({layout});
  BeginStageAndWaitForThread();
  Press(layout.end);
  Stroke((layout.start - layout.end) * c.travel);
  EXPECT_NEAR(Wound(0), c.wound, NEAR_WEIGHT);
  EXPECT_NEAR(Thread(0), 100.0f - c.wound, NEAR_WEIGHT);
}

INSTANTIATE_TEST_SUITE_P(Travel, StitchingTravelTest,
                         ::testing::Values(TravelCase{1.0f, 0.25f, 75.0f}, TravelCase{1.0f, 0.5f, 50.0f},
                                           TravelCase{2.0f, 0.25f, 50.0f}, TravelCase{0.5f, 0.5f, 75.0f}));

TEST_F(StitchingTest, StrokesAgainstTheWoundOrARestingFingerCloseNothingButMoveTheReference) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  Press(X_WOUND.end);
  Stroke(Vec3(0.3f, 0.0f, 0.0f));  // away from the start
  Step(5);                         // resting
  EXPECT_EQ(Wound(0), 100.0f);
  EXPECT_EQ(Pulses(), 0u);

  // Measured from where the finger went, not from where it pressed: 0.6 of 1.2 units.
  Stroke(Vec3(-0.6f, 0.0f, 0.0f));
  EXPECT_NEAR(Wound(0), 50.0f, NEAR_WEIGHT);
  EXPECT_GT(Pulses(), 0u);
}

TEST_F(StitchingTest, AStrokeThatBeginsOnAButtonIsTheButtonsAndClosesNothing) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  world.Service<engine::EventSystem>();
  engine::SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& button = world.CreateObject("Button", &canvas);
  button.AddComponent<engine::RectTransform>().Place(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f),
                                                     Screen(X_WOUND.end) - Vec2(40.0f), Vec2(80.0f));
  button.AddComponent<engine::Image>();
  button.AddComponent<engine::Button>();

  Press(X_WOUND.end);
  Stroke(Vec3(-0.6f, 0.0f, 0.0f));
  Release();
  EXPECT_EQ(Wound(0), 100.0f);

  button.SetActive(false);
  Press(X_WOUND.end);
  Stroke(Vec3(-0.6f, 0.0f, 0.0f));
  EXPECT_NEAR(Wound(0), 50.0f, NEAR_WEIGHT);
}

TEST_F(StitchingTest, TheHapticsStopTheFrameTheFingerRestsAndRestartWhenItMovesOn) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  Press(X_WOUND.end);
  Stroke(Vec3(-0.3f, 0.0f, 0.0f), 10);
  const size_t whileMoving = Pulses();
  EXPECT_GE(whileMoving, 4u);
  EXPECT_TRUE(controller->IsVibrating());

  Step(10);
  EXPECT_FALSE(controller->IsVibrating());
  EXPECT_EQ(Pulses(), whileMoving);

  Stroke(Vec3(0.1f, 0.0f, 0.0f), 10);  // the wrong way
  EXPECT_EQ(Pulses(), whileMoving);

  Stroke(Vec3(-0.3f, 0.0f, 0.0f), 10);
  EXPECT_GE(Pulses(), whileMoving + 4u);
}

TEST_F(StitchingTest, AFingerThatSlidesOffThePatientStopsTheHaptics) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  Press(X_WOUND.end);
  Stroke(Vec3(-0.3f, 0.0f, 0.0f));
  MoveTo(OFF_PATIENT);
  const size_t offThePatient = Pulses();
  Step(10);
  EXPECT_FALSE(controller->IsVibrating());
  EXPECT_EQ(Pulses(), offThePatient);
}

TEST_F(StitchingTest, ATouchThatBeginsOffThePatientMeasuresFromWhereItFirstLandsOnIt) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  Press(X_WOUND.end);  // an earlier touch leaves its last point at the wound's end
  Release();

  Press(Vec3(-0.2f, 0.0f, 1.4f));
  MoveTo(Vec3(-0.2f, 0.0f, 0.3f));  // lands on the wound 0.8 units short of that point
  EXPECT_EQ(Wound(0), 100.0f);
  EXPECT_EQ(Pulses(), 0u);

  Stroke(Vec3(-0.3f, 0.0f, 0.0f));
  EXPECT_NEAR(Wound(0), 75.0f, NEAR_WEIGHT);
}

TEST_F(StitchingTest, WhileTheThreadFadesInStrokesCloseNothingAndGiveNoHaptics) {
  BuildPatient({X_WOUND});
  BeginStage();
  Press(X_WOUND.end);
  Stroke(Vec3(-0.3f, 0.0f, 0.0f), 20);  // one second of the two
  EXPECT_TRUE(controller->IsActive());
  EXPECT_EQ(Wound(0), 100.0f);
  EXPECT_EQ(Pulses(), 0u);
  EXPECT_FALSE(hint->IsActive());

  Step(FADE_FRAMES - 20);
  EXPECT_EQ(threads[0]->GetMaterial().GetFloat("_Opacity"), 1.0f);
  Stroke(Vec3(-0.3f, 0.0f, 0.0f));  // the same finger, still held
  EXPECT_NEAR(Wound(0), 75.0f, NEAR_WEIGHT);
  EXPECT_GT(Pulses(), 0u);
}

// The thread runs toward its finished value (0 with isZeroClose, else 100) whatever the axis; a
// wound at 4 or less snaps shut with its thread finished.
struct ThreadCase {
  EDragAxis axis;
  bool isZeroClose;
  float travel;  // fraction of the wound's length
  float wound;
  float thread;
};

void PrintTo(const ThreadCase& c, std::ostream* os) {
  *os << (c.axis == EDragAxis::X ? "X" : "Z") << (c.isZeroClose ? " zero-close" : "") << ", travel " << c.travel;
}

class StitchingThreadTest : public StitchingTest, public ::testing::WithParamInterface<ThreadCase> {};

TEST_P(StitchingThreadTest, TheThreadFollowsTheWound) {
  const ThreadCase c = GetParam();
  WoundLayout layout = c.axis == EDragAxis::X ? X_WOUND : Z_WOUND;
  layout.isZeroClose = c.isZeroClose;
  BuildPatient({layout, X_WOUND});  // a second wound keeps the stage going
  BeginStageAndWaitForThread();
  EXPECT_EQ(Thread(0), c.isZeroClose ? 100.0f : 0.0f);
  Press(layout.end);
  Stroke((layout.start - layout.end) * c.travel);
  EXPECT_NEAR(Wound(0), c.wound, c.wound == 0.0f ? 0.0f : NEAR_WEIGHT);
  EXPECT_NEAR(Thread(0), c.thread, c.wound == 0.0f ? 0.0f : NEAR_WEIGHT);
  EXPECT_EQ(stitching->CurrentStitchIndex(), c.wound == 0.0f ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Thread, StitchingThreadTest,
                         ::testing::Values(ThreadCase{EDragAxis::X, false, 0.5f, 50.0f, 50.0f},
                                           ThreadCase{EDragAxis::X, true, 0.5f, 50.0f, 50.0f},
                                           ThreadCase{EDragAxis::X, true, 0.2f, 80.0f, 80.0f},
                                           ThreadCase{EDragAxis::Z, true, 0.2f, 80.0f, 80.0f},
                                           ThreadCase{EDragAxis::Z, false, 0.2f, 80.0f, 20.0f},
                                           ThreadCase{EDragAxis::X, false, 0.94f, 6.0f, 94.0f},
                                           ThreadCase{EDragAxis::X, false, 0.965f, 0.0f, 100.0f},
                                           ThreadCase{EDragAxis::X, true, 0.965f, 0.0f, 0.0f},
                                           ThreadCase{EDragAxis::Z, true, 0.965f, 0.0f, 0.0f}));

TEST_F(StitchingTest, WithTwoWoundsOnDifferentAxesTheSecondIsReadAlongItsOwn) {
  BuildPatient({X_WOUND, Z_WOUND});
  BeginStageAndWaitForThread();
  SewAlong(X_WOUND);
  EXPECT_EQ(Wound(0), 0.0f);
  EXPECT_EQ(stitching->CurrentStitchIndex(), 1);
  EXPECT_EQ(controller->GetAxis(), EDragAxis::Z);
  Release();

  // Between wounds the new thread fades in: nothing closes, nothing vibrates.
  const size_t afterFirst = Pulses();
  Press(Z_WOUND.end);
  Stroke(Z_WOUND.start - Z_WOUND.end, 10);
  EXPECT_EQ(Wound(1), 100.0f);
  EXPECT_EQ(Pulses(), afterFirst);
  Release();
  Step(FADE_FRAMES);

  Press(Vec3(0.6f, 0.0f, -0.4f));
  Stroke(Vec3(-0.6f, 0.0f, 0.0f));  // along X: not this wound's way
  EXPECT_EQ(Wound(1), 100.0f);
  Stroke(Vec3(0.0f, 0.0f, 0.6f));  // along +Z: half its length
  EXPECT_NEAR(Wound(1), 50.0f, NEAR_WEIGHT);
  EXPECT_EQ(Wound(0), 0.0f);
  EXPECT_TRUE(threads[0]->Enabled());  // finished threads stay shown
}

TEST_F(StitchingTest, ClosingTheLastWoundCompletesTheStageOnce) {
  BuildPatient({X_WOUND, Z_WOUND});
  BeginStageAndWaitForThread();
  SewAlong(X_WOUND);
  Release();
  Step(FADE_FRAMES);
  SewAlong(Z_WOUND);
  EXPECT_EQ(Wound(1), 0.0f);
  EXPECT_EQ(Thread(1), 100.0f);
  EXPECT_FALSE(controller->IsActive());
  EXPECT_FALSE(stitching->IsStarted());
  EXPECT_FALSE(stitching->IsInitialized());

  const size_t pulses = Pulses();
  Release();
  SewAlong(Z_WOUND);
  Release();
  EXPECT_EQ(Pulses(), pulses);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete Stitch"), 1);
}

TEST_F(StitchingTest, AtLevelCompletionTheControllerIsSwitchedOffAndLaterTouchesDoNothing) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  Press(X_WOUND.end);
  Stroke(Vec3(-0.3f, 0.0f, 0.0f));
  LevelManager::OnStitchControllerDisable.Raise();
  EXPECT_FALSE(controller->IsActive());
  EXPECT_FALSE(controller->IsVibrating());
  Release();

  const float wound = Wound(0);
  const size_t pulses = Pulses();
  const size_t reactions = faces.size();
  Press(X_WOUND.end);
  Stroke(Vec3(-0.6f, 0.0f, 0.0f));
  Release();
  EXPECT_EQ(Wound(0), wound);
  EXPECT_EQ(Pulses(), pulses);
  EXPECT_EQ(faces.size(), reactions);
}

TEST_F(StitchingTest, ThePatientWincesWhileTouchedAndCalmsWhenLeftAlone) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  faces.clear();
  Press(X_WOUND.end);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(faces[0].animName == EFaceAnimName::Fever || faces[0].animName == EFaceAnimName::Pain ||
              faces[0].animName == EFaceAnimName::Angry);
  Release();
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[1].animName, EFaceAnimName::Idle);
}

TEST_F(StitchingTest, TheHandHintShowsOnceTheThreadIsInAndGoesAtTheFirstStep) {
  BuildPatient({X_WOUND, Z_WOUND});
  BeginStage();
  Step(FADE_FRAMES - 2);
  EXPECT_FALSE(hint->IsActive());
  Step(2);
  EXPECT_TRUE(hint->IsActive());
  EXPECT_TRUE(hint->hand->Owner().ActiveSelf());
  auto nearerTheStart = [this] {
    return glm::distance(hint->hand->Position(), X_WOUND.start) < glm::distance(hint->hand->Position(), X_WOUND.end);
  };
  EXPECT_FALSE(nearerTheStart());
  Step(40);  // a second's wait, then the hand moves from the end towards the start
  EXPECT_TRUE(nearerTheStart());

  Press(X_WOUND.end);
  Stroke(Vec3(-0.3f, 0.0f, 0.0f));
  EXPECT_FALSE(hint->IsActive());
  Stroke(X_WOUND.start - X_WOUND.end);  // the first wound closes: the next one's hint waits for its thread
  EXPECT_FALSE(hint->IsActive());
  Step(FADE_FRAMES);
  EXPECT_TRUE(hint->IsActive());
}

TEST_F(StitchingTest, TheRunningThreadIsRebuiltOnlyWhenItsPointsChange) {
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  EXPECT_FALSE(lines[0]->Enabled());
  Press(X_WOUND.end);
  Stroke(Vec3(-0.4f, 0.0f, 0.0f), 5);
  EXPECT_EQ(builtThreads.size(), 5u);
  EXPECT_TRUE(lines[0]->Enabled());
  EXPECT_EQ(builtThreads.back().size(), 3u);  // the first anchor, the second, and the tip between them
  const std::uint64_t version = lines[0]->mesh->version;

  Step(5);                            // resting
  Stroke(Vec3(0.2f, 0.0f, 0.0f), 5);  // backwards
  EXPECT_EQ(builtThreads.size(), 5u);
  EXPECT_EQ(lines[0]->mesh->version, version);

  Stroke(X_WOUND.start - X_WOUND.end);  // to the end of the wound and past it
  EXPECT_EQ(builtThreads.back(), stitching->stitches[0].threadPath);
  EXPECT_GT(lines[0]->mesh->version, version);
}

// A wound laid from +X to -X (or +Z to -Z) is closed toward its start like any other.
TEST_F(StitchingTest, AWoundLaidTheOtherWayClosesTowardItsStart) {
  const WoundLayout reversed{EDragAxis::X, X_WOUND.end, X_WOUND.start};
  BuildPatient({reversed});
  BeginStageAndWaitForThread();
  Press(reversed.end);
  Stroke(Vec3(-0.3f, 0.0f, 0.0f));  // away from its start
  EXPECT_EQ(Wound(0), 100.0f);
  Stroke(Vec3(0.6f, 0.0f, 0.0f));
  EXPECT_NEAR(Wound(0), 50.0f, NEAR_WEIGHT);
}

// The needle comes in over the wound's end with the stage, then its tip goes wherever the finger
// meets the patient, whether or not the step closes anything; off the patient it waits where the
// finger left it. When the stage is done it glides back to its rest.
TEST_F(StitchingTest, TheNeedleComesInRidesTheFingerOnThePatientAndGoesBack) {
  AddNeedle();
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  EXPECT_TRUE(needle->IsOut());
  EXPECT_LT(TipOffScreen(X_WOUND.end), PIXELS);
  EXPECT_LT(glm::distance(Screen(needle->TipPosition()), Screen(X_WOUND.end)), PIXELS) << "over the point as seen";

  struct Move {
    const char* what;
    Vec3 finger;
    Vec3 tip;
  };
  const Vec3 onWound = X_WOUND.end + Vec3(-0.3f, 0.0f, 0.0f);
  const Move moves[] = {
      {"along the wound", onWound, onWound},
      {"back against it", onWound + Vec3(0.2f, 0.0f, 0.0f), onWound + Vec3(0.2f, 0.0f, 0.0f)},
      {"across it", Vec3(0.1f, 0.0f, -0.4f), Vec3(0.1f, 0.0f, -0.4f)},
      {"off the patient", OFF_PATIENT, Vec3(0.1f, 0.0f, -0.4f)},
  };
  Press(X_WOUND.end);
  for (const Move& move : moves) {
    MoveTo(move.finger);
    EXPECT_LT(TipOffScreen(move.tip), PIXELS) << move.what;
  }
  Release();
  MoveTo(X_WOUND.end);  // a finger that is up leads nothing
  EXPECT_LT(TipOffScreen(Vec3(0.1f, 0.0f, -0.4f)), PIXELS);

  SewAlong(X_WOUND);
  EXPECT_FALSE(stitching->IsInitialized());
  EXPECT_FALSE(needle->IsOut());
  Release();
  Step(25);  // the glide back takes a second
  EXPECT_LT(glm::distance(needle->TipPosition(), NEEDLE_REST), 1e-3f);
}

TEST_F(StitchingTest, BetweenWoundsTheNeedleMovesOnToWhereTheNextOneBegins) {
  AddNeedle();
  BuildPatient({X_WOUND, Z_WOUND});
  BeginStageAndWaitForThread();
  SewAlong(X_WOUND);
  Release();
  ASSERT_EQ(stitching->CurrentStitchIndex(), 1);
  EXPECT_TRUE(needle->IsOut());
  Step(FADE_FRAMES);
  EXPECT_LT(TipOffScreen(Z_WOUND.end), PIXELS);
}

// The fixture's wounds have five stitches, at 0, 1/4, 1/2, 3/4 and all of the way from end to start.
TEST_F(StitchingTest, TheStitchCueSoundsOnceForEachStitchMade) {
  AddStitchCue();
  BuildPatient({X_WOUND, Z_WOUND});
  BeginStageAndWaitForThread();
  struct Reach {
    float reach;  // how far along the wound the finger has gone, from its end
    int stitches;
  };
  const Reach steps[] = {{0.1f, 1}, {0.3f, 2}, {0.45f, 2}, {0.6f, 3}, {0.8f, 4}, {0.9f, 4}};
  Press(X_WOUND.end);
  for (const Reach& step : steps) {
    MoveTo(glm::mix(X_WOUND.end, X_WOUND.start, step.reach));
    EXPECT_EQ(StitchCues(), step.stitches) << "at " << step.reach;
    EXPECT_EQ(stitching->StitchesMade(), step.stitches) << "at " << step.reach;
  }
  Stroke(Vec3(0.3f, 0.0f, 0.0f));  // back the wrong way and resting: no stitch
  Step(5);
  EXPECT_EQ(StitchCues(), 4);
  MoveTo(X_WOUND.start);  // closes it: the last stitch
  EXPECT_EQ(StitchCues(), 5);
  Release();

  Step(FADE_FRAMES);
  Press(Z_WOUND.end);
  Stroke(Z_WOUND.start - Z_WOUND.end, 20);
  EXPECT_EQ(StitchCues(), 10);
  EXPECT_FALSE(stitching->IsInitialized());
  Release();
  SewAlong(Z_WOUND);
  EXPECT_EQ(StitchCues(), 10) << "a finished stage makes no more stitches";
}

TEST_F(StitchingTest, StitchPlacesFollowTheThreadPathAlongTheWound) {
  BuildPatient({X_WOUND});
  Stitching::Stitch stitch = stitching->stitches[0];
  EXPECT_EQ(Stitching::StitchPlaces(stitch), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  stitch.threadPath = {X_WOUND.start, glm::mix(X_WOUND.end, X_WOUND.start, 0.4f)};  // in any order
  EXPECT_EQ(Stitching::StitchPlaces(stitch), (std::vector<float>{0.4f, 1.0f}));
  stitch.threadPath.clear();
  EXPECT_EQ(Stitching::StitchPlaces(stitch), std::vector<float>{1.0f}) << "without a path it is one stitch";
}

// The running thread leaves the needle's eye while the wound is sewn and is tied off at the last
// stitch when it closes.
TEST_F(StitchingTest, TheRunningThreadRunsToTheNeedleUntilTheWoundCloses) {
  AddNeedle();
  BuildPatient({X_WOUND});
  BeginStageAndWaitForThread();
  Press(X_WOUND.end);
  Stroke(Vec3(-0.4f, 0.0f, 0.0f), 4);
  ASSERT_FALSE(builtThreads.empty());
  EXPECT_LT(glm::distance(builtThreads.back().back(), needle->EyePosition()), 1e-3f);
  Step(5);  // the needle's dip for the last stitch is over
  const size_t built = builtThreads.size();
  Step(5);  // a resting finger and needle build nothing
  EXPECT_EQ(builtThreads.size(), built);

  Stroke(X_WOUND.start - X_WOUND.end);
  EXPECT_EQ(builtThreads.back(), stitching->stitches[0].threadPath);
}

// A later stage that opens a stitched wound again (a cut over the same place) takes its stitches
// away with it; the wound still being sewn keeps its thread however open it is.
TEST_F(StitchingTest, StitchesOfAWoundOpenedAgainAreHidden) {
  BuildPatient({X_WOUND, Z_WOUND});
  BeginStageAndWaitForThread();
  SewAlong(X_WOUND);
  Release();
  Step(FADE_FRAMES);
  EXPECT_TRUE(threads[1]->Enabled()) << "open at 100 while it is sewn";
  SewAlong(Z_WOUND);
  Release();
  ASSERT_FALSE(stitching->IsInitialized());
  Step(3);
  EXPECT_TRUE(threads[0]->Enabled());
  EXPECT_TRUE(lines[0]->Enabled());

  body->SetBlendShapeWeight(0, 30.0f);  // the scalpel opens the first one again
  Step();
  EXPECT_FALSE(threads[0]->Enabled());
  EXPECT_FALSE(lines[0]->Enabled());
  EXPECT_TRUE(threads[1]->Enabled());
  EXPECT_TRUE(lines[1]->Enabled());
}

}  // namespace

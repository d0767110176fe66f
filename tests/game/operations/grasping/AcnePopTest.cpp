/*
 * Plays the pimple stage on the built orange, from level start to the pop and the hand's return,
 * and checks the squeeze arithmetic apart from the hand. The main path goes from finger pushes
 * through world steps to the hand, whose distance sets the pimple's scale; results are read back
 * from the transform, the event journal, the audio sources and the haptics record. SetUp must come
 * before StartStage, and StartStage before a press. The table-driven cases call the stage
 * directly, so their numbers do not depend on how the hand moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/operations/AcnePopBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/operations/grasping/Acne.h"
#include "game/operations/grasping/AcneHandController.h"
#include "game/operations/grasping/AcnePop.h"
#include "game/tools/ToolManager.h"
#include "tests/game/operations/StageTestParts.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
using Orvanta::Acne;
using Orvanta::AcnePop;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;

// The real orange with its pimple, a camera in front of and above it, the hand on its tray, the
// sound player with a pop, haptics on and a journal of the stage events.
class AcnePopTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.05f;
  static constexpr int GLIDE = 22;  // frames: the hand's 1 s glide in and one to spare

  void SetUp() override {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    // The store is opened in the temporary folder before the haptics setting is written, so the
    // write stays out of any real settings.
    SettingsStore::Open(data.Path().string());
    SettingsStore::Instance().SetInt("HAPTIC", 1);
    Haptics::Instance().ClearRecord();
    // StartStage names the stage by its enum value alone; this entry ties that value to AcnePop,
    // so it has to exist before Init.
    Fruit::RegisterOperation<AcnePop>(EOperationType::AcnePop);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;

    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 1.6f, -1.5f), Vec3(0.0f, 0.6f, 0.0f));

    stagetest::AddToolManager(world, *camera);
    SceneObject& handObject = world.CreateObject("AcneHand");
    // Inactive while the controller gets its layer mask, so that activation finds the field
    // already filled.
    handObject.SetActive(false);
    handObject.transform.SetPosition(Vec3(1.2f, 0.1f, 0.3f));
    hand = &handObject.AddComponent<AcneHandController>();
    hand->acneLayer = 1 << Orvanta::Constants::FRUIT_LAYER;
    handObject.SetActive(true);

    auto pop = std::make_shared<AudioClip>();
    // PopPlayed looks for a source that is still playing, so the clip must outlast the slide that
    // causes the pop: at most 20 frames of 0.05 s, or 1 s.
    pop->samples.assign(static_cast<size_t>(3.0 * pop->sampleRate), 0.1f);  // still playing when asked
    popClip = pop;
    SceneObject& player = world.CreateObject("AudioManager");
    Orvanta::AudioItem& item = world.CreateObject("Pop", &player).AddComponent<Orvanta::AudioItem>();
    item.AudioType = Orvanta::AudioType::Pop;
    item.AudioClip = popClip;
    player.AddComponent<Orvanta::AudioManager>();

    content::PatientParts parts = content::PatientBuilder::Build(world, content::PatientBuilder::Load("Orange"));
    // The patient is held inactive until both the Fruit and the bound stage are on it, so they
    // wake together on a complete object.
    parts.root->SetActive(false);
    fruit = &parts.root->AddComponent<Fruit>();
    acnePop = &content::AcnePopBinder::Bind(parts);
    parts.root->SetActive(true);
    pimple = acnePop->acneT.Get();
    world.Step();
  }

  // The resource root, operation table, static events and haptics record are shared by the whole
  // process. Handlers left subscribed would write to this fixture's journal after it is gone.
  void TearDown() override {
    Resources::SetRoot("");
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
    Haptics::Instance().ClearRecord();
  }

  // The patient prepares the stage; the level start brings the hand in.
  void StartStage() {
    fruit->Init({EOperationType::AcnePop});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(GLIDE);
  }

  // Turns a fraction of the screen into pixels, so that the finger positions hold for whatever
  // size the camera has.
  Vec2 Viewport(Vec2 v) const { return v * Vec2(camera->PixelWidth(), camera->PixelHeight()); }
  // Puts the finger back at the same starting spot, so a second press does not carry on from where
  // the last slide ended.
  void Press() {
    finger = Vec2(0.5f, 0.4f);
    world.input.PushMouseDown(Viewport(finger));
    world.Step();
  }
  // Slides the finger so that the hand ends `left` short of the pimple, in small steps.
  void SlideToward(float left, int frames = 20) {
    for (int i = 0; i < frames; ++i) {
      // The gap is measured afresh in each frame and flattened to x and z, since the hand's height
      // is not the finger's to steer.
      const Vec3 gap = pimple->Position() - hand->transform.Position();
      Vec2 flat(gap.x, gap.z);
      const float length = glm::length(flat);
      // Also keeps the division below away from a zero length when `left` is 0.
      if (length <= left + 1e-4f) break;
      // Shares what remains equally among the frames left: a gap of 0.275 with `left` 0.075 and 20
      // frames gives a first step of 0.2 / 20 = 0.01.
      flat *= (length - left) / length / static_cast<float>(frames - i);
      // The hand moves by the finger's step times a speed that depends on its distance, so
      // dividing by that speed gives the finger step for the wanted hand step.
      finger += flat / hand->speedCurve.Evaluate(hand->DistanceToAcne());
      world.input.PushMouseMove(Viewport(finger));
      world.Step();
    }
  }
  void Release() {
    world.input.PushMouseUp(Viewport(finger));
    world.Step();
  }

  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }
  // Sees the pop only while it sounds, so it has to be asked soon after the squeeze.
  bool PopPlayed() const {
    for (const auto& source : Orvanta::AudioManager::Instance->AudioSources())
      if (source && source->clip == popClip && source->IsPlaying()) return true;
    return false;
  }
  size_t Pulses(EImpact kind) const {
    const auto& all = Haptics::Instance().Recorded();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [kind](const Haptics::Record& r) { return r.impact == kind; }));
  }
  float Scale() const { return pimple->LocalScale().x; }

  // Declared before the world and so destroyed after it, which keeps the settings folder in place
  // while the world is taken down.
  support::TempFolder data{"orchard-acne"};
  World world;
  Camera* camera = nullptr;
  AcneHandController* hand = nullptr;
  AudioClipPtr popClip;
  Fruit* fruit = nullptr;
  AcnePop* acnePop = nullptr;
  Transform* pimple = nullptr;
  // A fraction of the screen, not pixels; Viewport converts it at each push.
  Vec2 finger{0.5f};
  std::vector<std::string> journal;
};

TEST_F(AcnePopTest, ThePimplePulsesUntilTheFirstTouchAndPopsOnceWhenSqueezedToFullSize) {
  StartStage();
  Acne* acne = acnePop->GetAcne();
  ASSERT_NE(acne, nullptr);
  EXPECT_TRUE(acne->IsPulsing());
  EXPECT_TRUE(hand->IsActive());
  EXPECT_GT(hand->DistanceToAcne(), AcneHandController::SQUEEZE_REACH);  // it arrives beside the pimple
  EXPECT_EQ(Count("start AcnePop"), 1);  // announced like every stage, so its icon lights up

  Press();
  EXPECT_FALSE(acne->IsPulsing());
  EXPECT_FLOAT_EQ(Scale(), acnePop->acneStartScale);
  EXPECT_FLOAT_EQ(acne->Metallic(), 0.0f);
  // At 0.075 the squeeze rule gives 0.7; the bounds around it leave room for the one-frame lag.
  SlideToward(0.075f);
  // Swelling: past its resting size, short of full (the squeeze reads the distance as the frame began).
  EXPECT_GT(Scale(), 0.45f);
  EXPECT_LT(Scale(), 0.8f);
  EXPECT_FALSE(acnePop->HasPopped());
  EXPECT_GE(hand->transform.Position().y, pimple->Position().y);  // never below the pimple

  SlideToward(0.0f);
  EXPECT_TRUE(acnePop->HasPopped());
  EXPECT_TRUE(acne->popParticle->ActiveInHierarchy());
  EXPECT_TRUE(PopPlayed());
  EXPECT_EQ(Pulses(EImpact::Heavy), 1u);
  EXPECT_GT(Pulses(EImpact::Medium), 0u);
  EXPECT_FALSE(hand->IsActive());
  EXPECT_EQ(Count("complete AcnePop"), 0);  // a second after the pop

  SlideToward(0.0f);  // more squeezing after the pop changes nothing
  // One second is 20 frames of 0.05 s, and one more makes sure the delayed completion has been
  // raised.
  world.Run(static_cast<int>(1.0f / FRAME) + 1);
  EXPECT_EQ(Count("complete AcnePop"), 1);
  EXPECT_FALSE(acne->acne->ActiveInHierarchy());  // shrunk away
  EXPECT_FALSE(acnePop->staticHand->ActiveInHierarchy());
  Release();
  // Long enough, at 1.5 s, for the hand to get home and for a second completion or heavy pulse to
  // show itself.
  world.Run(30);
  EXPECT_EQ(Count("complete AcnePop"), 1);
  EXPECT_EQ(Pulses(EImpact::Heavy), 1u);
  EXPECT_LT(glm::distance(hand->transform.Position(), hand->StartPosition()), 1e-3f);
}

// ---- The squeeze: the pimple's size follows the hand's distance, only after a touch-down ----

struct SqueezeCase {
  const char* name;
  float distance;
  float scale;
  bool pops;
};

// Joins the stage fixture to the table, so each row gets its own freshly built world.
class AcneSqueezeTest : public AcnePopTest, public ::testing::WithParamInterface<SqueezeCase> {};

TEST_P(AcneSqueezeTest, ScaleFollowsTheDistance) {
  const SqueezeCase& c = GetParam();
  StartStage();
  acnePop->OnSqueeze(c.distance);  // before any touch: nothing
  // The pimple is still pulsing here, hence a tolerance far wider than the one after the touch.
  EXPECT_NEAR(Scale(), acnePop->acneStartScale, 0.06f);
  EXPECT_FALSE(acnePop->HasPopped());
  Press();
  // No step follows before the checks, so the hand cannot overwrite the scale with its own
  // distance.
  acnePop->OnSqueeze(c.distance);
  EXPECT_NEAR(Scale(), c.scale, 1e-4f);
  EXPECT_EQ(acnePop->HasPopped(), c.pops);
}

const SqueezeCase SQUEEZE_CASES[] = {
    {"AtTheReach", 0.1f, 0.4f, false},      {"ThreeQuarters", 0.0875f, 0.55f, false}, {"HalfWay", 0.075f, 0.7f, false},
    {"AlmostFull", 0.0505f, 0.994f, false}, {"FullSize", 0.05f, 1.0f, true},          {"OnThePimple", 0.0f, 1.0f, true},
};
INSTANTIATE_TEST_SUITE_P(Squeezes, AcneSqueezeTest, ::testing::ValuesIn(SQUEEZE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AcnePopTest, ANewTouchStartsTheSqueezeAgainFromTheRestingSize) {
  StartStage();
  Press();
  // Gives 0.4 + 0.6 * 0.6 = 0.76, clearly swollen, so the return to the resting size can be told
  // apart.
  acnePop->OnSqueeze(0.07f);
  EXPECT_GT(Scale(), 0.7f);
  Release();
  Press();
  EXPECT_FLOAT_EQ(Scale(), acnePop->acneStartScale);
}

// ---- The pimple and the holding hand show only in levels that have the stage ----

struct PropsCase {
  const char* name;
  std::vector<EOperationType> stages;
  bool shown;
};

class AcnePropsTest : public AcnePopTest, public ::testing::WithParamInterface<PropsCase> {};

// Checks two routes to the same result, the direct call and the level-loaded event. The stage is
// not started in between.
TEST_P(AcnePropsTest, ThePimpleShowsOnlyWithItsStage) {
  const PropsCase& c = GetParam();
  acnePop->CheckOperationState(c.stages);
  EXPECT_EQ(pimple->Owner().ActiveSelf(), c.shown);
  // Shows the pimple again first; otherwise the rows that expect it hidden would pass even if the
  // event did nothing.
  acnePop->CheckOperationState({EOperationType::AcnePop});
  Orvanta::Level level;
  level.stages = c.stages;
  LevelManager::OnLevelLoadedEvent.Raise(level, 0, false);
  EXPECT_EQ(pimple->Owner().ActiveSelf(), c.shown);
  EXPECT_FALSE(acnePop->staticHand->ActiveSelf());  // only while the stage plays
}

// The stage stands first in one row and second in another, because its place in the level must not
// matter.
const PropsCase PROPS_CASES[] = {
    {"AcneFirst", {EOperationType::AcnePop, EOperationType::Clean}, true},
    {"AcneSecond", {EOperationType::Clean, EOperationType::AcnePop}, true},
    {"CleanOnly", {EOperationType::Clean}, false},
    {"Cutting", {EOperationType::Slice, EOperationType::Stitch}, false},
};
INSTANTIATE_TEST_SUITE_P(Levels, AcnePropsTest, ::testing::ValuesIn(PROPS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

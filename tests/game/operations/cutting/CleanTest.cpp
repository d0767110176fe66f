#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/operations/CleanBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/Clean.h"
#include "game/operations/cutting/CotonController.h"
#include "game/tools/ToolManager.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using namespace engine;
using Orvanta::Clean;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::OperationTools::CotonController;

// The real orange with its dirt, a camera in front of and above it, the cotton (with its brush) on
// its tray and a journal of the stage events. The finger is put where the cotton chases to a world
// point: its finger offset short of it, on the plane through the cotton.
class CleanTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.05f;
  static constexpr int ARRIVAL = 12;  // frames: the cotton's half-second move in and some to spare

  void SetUp() override {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    Fruit::RegisterOperation<Clean>(EOperationType::Clean);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;

    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 1.9f, -1.4f), Vec3(0.0f, 0.6f, 0.0f));

    stagetest::AddToolManager(world, *camera);
    SceneObject& cottonObject = world.CreateObject("Coton");
    cottonObject.SetActive(false);
    world.CreateObject("Model", &cottonObject);
    cottonObject.transform.SetPosition(Vec3(1.2f, 0.1f, -0.4f));
    content::CleanBinder::AttachCotton(cottonObject);
    cotton = cottonObject.GetComponent<CotonController>();
    cottonObject.SetActive(true);

    content::PatientParts parts = content::PatientBuilder::Build(world, content::PatientBuilder::Load("Orange"));
    parts.root->SetActive(false);
    fruit = &parts.root->AddComponent<Fruit>();
    clean = &content::CleanBinder::Bind(parts);
    parts.root->SetActive(true);
    world.Step();
  }

  void TearDown() override {
    Resources::SetRoot("");
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
  }

  void StartStage() {
    fruit->Init({EOperationType::Clean});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(ARRIVAL);
  }

  PaintableSurface& Dirt() const { return *clean->channelCounter; }
  Vec2 FingerFor(Vec3 p) const {
    const Vec3 at = cotton->transform.Position();
    const Vec3 s = camera->WorldToScreenPoint(Vec3(p.x, at.y, p.z) - cotton->fingerOffset);
    return Vec2(s.x, s.y);
  }
  void Press() {
    world.input.PushMouseDown(FingerFor(cotton->transform.Position()));
    world.Step();
  }
  void Hold(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.input.PushMouseMove(FingerFor(cotton->transform.Position()));
      world.Step();
    }
  }
  void Release() {
    world.input.PushMouseUp(FingerFor(cotton->transform.Position()));
    world.Step();
  }
  // Rubs the cotton over each solid texel nearest to it until `left` of the dirt is solid.
  void WipeUntil(float left, int maxFrames = 2000) {
    for (int frame = 0; frame < maxFrames && clean->IsInitialized(); ++frame) {
      if (static_cast<float>(clean->SolidA()) <= left * static_cast<float>(clean->MaxSolidA())) return;
      const Vec3 at = cotton->transform.Position();
      const Mat4& toWorld = Dirt().transform.LocalToWorldMatrix();
      Vec3 nearest = at;
      float best = 1e9f;
      for (const Vec3& local : Dirt().SolidPositions(Clean::ALPHA)) {
        const Vec3 p = Vec3(toWorld * Vec4(local, 1.0f));
        const float d = glm::length(Vec2(p.x - at.x, p.z - at.z));
        if (d < best) best = d, nearest = p;
      }
      world.input.PushMouseMove(FingerFor(nearest));
      world.Step();
    }
  }
  // Wipes by hand, straight on the layer, down to `left` of the solid dirt.
  void EraseDownTo(float left) {
    const int keep = static_cast<int>(left * static_cast<float>(clean->MaxSolidA()));
    std::vector<Vec3> solid = Dirt().SolidPositions(Clean::ALPHA);
    const Mat4& toWorld = Dirt().transform.LocalToWorldMatrix();
    for (size_t i = 0; i < solid.size() && Dirt().SolidCount(Clean::ALPHA) > keep; ++i)
      Dirt().Stamp(Vec3(toWorld * Vec4(solid[i], 1.0f)), 0.002f, Color(0.0f), 1.0f, EPaintMode::Erase,
                   Vec4(0, 0, 0, 1));
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  World world;
  Camera* camera = nullptr;
  CotonController* cotton = nullptr;
  Fruit* fruit = nullptr;
  Clean* clean = nullptr;
  std::vector<std::string> journal;
};

TEST_F(CleanTest, TheCottonWipesTheDirtAndTheStageCompletesAtItsThresholdOnce) {
  StartStage();
  EXPECT_EQ(Count("start Clean"), 1);
  ASSERT_GT(clean->MaxSolidA(), 500);
  EXPECT_TRUE(clean->paintableObject->ActiveInHierarchy());
  EXPECT_TRUE(cotton->IsActive());
  Press();
  WipeUntil(0.5f);
  EXPECT_TRUE(cotton->IsTouchingSkin());
  EXPECT_LE(clean->SolidA(), clean->MaxSolidA() / 2);  // the brush took half the dirt off
  EXPECT_EQ(Count("complete Clean"), 0);               // not before the threshold
  WipeUntil(0.0f);
  Hold();  // the check runs on a held frame, before that frame's wipe
  EXPECT_EQ(Count("complete Clean"), 1);
  EXPECT_LE(clean->SolidA(), clean->MaxSolidA() * 3 / 100);
  EXPECT_FALSE(clean->paintableObject->ActiveInHierarchy());
  EXPECT_FALSE(cotton->IsActive());
  Hold(5);
  Release();
  world.Run(25);
  EXPECT_EQ(Count("complete Clean"), 1);
  EXPECT_LT(glm::distance(cotton->transform.Position(), cotton->StartPosition()), 1e-3f);
}

TEST_F(CleanTest, DirtTakenOffJustBeforeTheLiftCompletesTheStageOnTheLift) {
  StartStage();
  Press();
  Hold();
  EraseDownTo(0.02f);  // the stroke's last dabs, after its last move was read
  EXPECT_EQ(Count("complete Clean"), 0);
  Release();
  EXPECT_EQ(Count("complete Clean"), 1);
  Press();
  Release();
  EXPECT_EQ(Count("complete Clean"), 1);
}

// ---- The threshold: the share of the dirt left when a held frame checks ----

struct ThresholdCase {
  const char* name;
  float left;
  bool complete;
};

class CleanThresholdTest : public CleanTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(CleanThresholdTest, CompletesAtOrBelowThreePercentLeftOnAHeldFrameOnly) {
  const ThresholdCase& c = GetParam();
  StartStage();
  EraseDownTo(c.left);
  Hold(3);  // no touch yet: the cotton checks nothing
  EXPECT_EQ(Count("complete Clean"), 0);
  Press();
  Release();
  EXPECT_EQ(Count("complete Clean"), c.complete ? 1 : 0);  // the press is a held frame
  Release();
  EXPECT_EQ(Count("complete Clean"), c.complete ? 1 : 0);
}

const ThresholdCase THRESHOLD_CASES[] = {
    {"Untouched", 1.0f, false},    {"Half", 0.5f, false},       {"FivePercent", 0.05f, false},
    {"ThreePercent", 0.03f, true}, {"OnePercent", 0.01f, true}, {"Spotless", 0.0f, true},
};
INSTANTIATE_TEST_SUITE_P(Left, CleanThresholdTest, ::testing::ValuesIn(THRESHOLD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The dirt shows only in levels that clean ----

struct DirtCase {
  const char* name;
  std::vector<EOperationType> stages;
  bool shown;
};

class CleanDirtTest : public CleanTest, public ::testing::WithParamInterface<DirtCase> {};

TEST_P(CleanDirtTest, TheDirtShowsOnlyWithItsStage) {
  const DirtCase& c = GetParam();
  clean->CheckOperationState(c.stages);
  EXPECT_EQ(clean->paintableObject->ActiveSelf(), c.shown);
  clean->CheckOperationState({EOperationType::Clean});
  Orvanta::Level level;
  level.stages = c.stages;
  LevelManager::OnLevelLoadedEvent.Raise(level, 0, false);
  EXPECT_EQ(clean->paintableObject->ActiveSelf(), c.shown);
}

const DirtCase DIRT_CASES[] = {
    {"CleanFirst", {EOperationType::Clean, EOperationType::AcnePop}, true},
    {"CleanSecond", {EOperationType::AcnePop, EOperationType::Clean}, true},
    {"AcneOnly", {EOperationType::AcnePop}, false},
    {"Cutting", {EOperationType::Slice, EOperationType::Stitch}, false},
};
INSTANTIATE_TEST_SUITE_P(Levels, CleanDirtTest, ::testing::ValuesIn(DIRT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleanTest, ANewPatientsDirtStartsHidden) { EXPECT_FALSE(clean->paintableObject->ActiveSelf()); }

}  // namespace

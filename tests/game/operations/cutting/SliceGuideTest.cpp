#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "content/hospital/HospitalModels.h"
#include "content/operations/SliceBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/ScalpelController.h"
#include "game/operations/cutting/Slice.h"
#include "game/tools/GuideLine.h"
#include "tests/game/operations/StageTestParts.h"

namespace {

using namespace engine;
using Orvanta::EOperationType;
using Orvanta::Fruit;
using Orvanta::LevelManager;
using Orvanta::Slice;
using Orvanta::OperationTools::ScalpelController;

// Every shipped patient that has cuts, on the table as a level puts it, seen through its slicing
// camera. A player's stroke: press on the start of the guide as the screen shows it, hold while the
// blade comes down, then trace the guide to its end, once.
class SliceGuideTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;
  static constexpr int GLIDE = 70;    // frames: the scalpel's glide in and the stage's pause
  static constexpr int DESCENT = 30;  // frames: the blade's 0.5 s descent and some to spare
  static constexpr int PER_SAMPLE = 2;

  void SetUp() override {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    Fruit::RegisterOperation<Slice>(EOperationType::Slice);
    stagetest::JournalStageEvents(journal);
    world.fixedDelta = FRAME;
    world.input.screenWidth = 540;
    world.input.screenHeight = 960;
    camera = &stagetest::AddMainCamera(world, Vec3(0.0f, 2.0f, -2.0f), Vec3(0.0f, 1.0f, 0.0f));
    stagetest::AddToolManager(world, *camera);
    SceneObject& tool = world.CreateObject("Scalpel");
    tool.SetActive(false);
    tool.transform.SetPosition(Vec3(1.5f, 0.9f, 0.5f));
    scalpel = &tool.AddComponent<ScalpelController>();
    tool.SetActive(true);
  }

  void TearDown() override {
    Resources::SetRoot("");
    Fruit::ClearOperationTable();
    LevelManager::ClearStaticEvents();
  }

  // The patient on the table, its stage bound, the main camera where the stage's camera stands.
  void PutOnTable(const content::PatientDescriptor& descriptor) {
    parts = content::PatientBuilder::Build(world, descriptor);
    SceneObject& root = *parts.root;
    root.SetActive(false);
    fruit = &root.AddComponent<Fruit>();
    fruit->fruitSkinnedMesh = parts.bodyRenderer;
    slice = &content::SliceBinder::Bind(parts);
    root.transform.SetPosition(Vec3(0.0f, content::HospitalModels::TABLE_TOP, 0.0f));
    root.SetActive(true);
    const Transform& view = slice->opCamera->transform;
    camera->transform.SetPositionAndRotation(view.Position(), view.Rotation());
    camera->SetLens(slice->opCamera->lens);
    world.Step();
    fruit->Init({EOperationType::Slice});
    LevelManager::OnLevelStartEvent.Raise();
    world.Run(GLIDE);
  }

  // The middle of the guide strip from its start to its end, on the screen.
  std::vector<Vec2> GuideOnScreen(int cut) const {
    const Orvanta::GuideLine* line = slice->sliceables[static_cast<size_t>(cut)].guideLine.Get();
    const MeshRenderer* strip = line ? line->GetMeshRenderer() : nullptr;
    std::vector<Vec2> points;
    if (!strip || !strip->mesh) return points;
    for (size_t v = 1; v < strip->mesh->positions.size(); v += 3) {
      const Vec3 s = camera->WorldToScreenPoint(strip->transform.TransformPoint(strip->mesh->positions[v]));
      points.emplace_back(s.x, s.y);
    }
    return points;
  }

  void Trace(const std::vector<Vec2>& guide) {
    world.input.PushMouseDown(guide.front());
    world.Step();
    world.Run(DESCENT);
    for (const Vec2& point : guide)
      for (int i = 0; i < PER_SAMPLE; ++i) {
        world.input.PushMouseMove(point);
        world.Step();
      }
    world.input.PushMouseUp(guide.back());
    world.Step();
  }

  // How far the blade stands off the body's skin (negative: inside).
  float Clearance(Vec3 p) const {
    const SkinnedMeshRenderer& body = *parts.bodyRenderer;
    const Mesh& mesh = *body.SharedMesh();
    float best = std::numeric_limits<float>::max(), off = 0.0f;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      const Vec3 v = body.transform.TransformPoint(mesh.positions[i]);
      if (const float d = glm::distance(v, p); d < best) {
        best = d;
        off = glm::dot(p - v, body.transform.TransformDirection(mesh.normals[i]));
      }
    }
    return off;
  }

  World world;
  Camera* camera = nullptr;
  ScalpelController* scalpel = nullptr;
  content::PatientParts parts;
  Fruit* fruit = nullptr;
  Slice* slice = nullptr;
  std::vector<std::string> journal;
};

TEST_F(SliceGuideTest, OneStrokeAlongTheGuideOpensEveryCutOfEveryPatient) {
  int patients = 0;
  for (const auto& entry : Resources::ReadAll("Fruits")) {
    const content::PatientDescriptor descriptor = content::PatientBuilder::Load(entry.first);
    if (descriptor.cuts.empty()) continue;
    SCOPED_TRACE(descriptor.name);
    ++patients;
    journal.clear();
    PutOnTable(descriptor);
    const SkinnedMeshRenderer& body = *parts.bodyRenderer;
    for (int cut = 0; cut < static_cast<int>(descriptor.cuts.size()); ++cut) {
      SCOPED_TRACE("cut " + std::to_string(cut));
      ASSERT_EQ(slice->CurrentSliceableIndex(), cut);
      EXPECT_GE(Clearance(scalpel->transform.Position()), 0.08f) << "the blade waits inside the patient";
      const std::vector<Vec2> guide = GuideOnScreen(cut);
      ASSERT_GT(guide.size(), 2u);
      for (const Vec2& p : guide) {
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 540.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 960.0f);
      }
      Trace(guide);
      EXPECT_EQ(body.GetBlendShapeWeight(slice->sliceables[static_cast<size_t>(cut)].blendShapeIndex), 100.0f);
      world.Run(GLIDE);
      if (cut + 1 < static_cast<int>(descriptor.cuts.size())) {
        EXPECT_GE(Clearance(scalpel->transform.Position()), 0.08f) << "the blade rests inside the patient";
      }
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete Slice"), 1);
    world.Destroy(*parts.root);
    world.Step();
  }
  EXPECT_GE(patients, 7);
}

// The cut opens about as fast as the finger traces: three quarters of the way it is well open but
// not made, so it never looks finished before the stage counts it.
TEST_F(SliceGuideTest, ThreeQuartersOfTheGuideLeaveTheCutOpenButNotMade) {
  for (const auto& entry : Resources::ReadAll("Fruits")) {
    const content::PatientDescriptor descriptor = content::PatientBuilder::Load(entry.first);
    if (descriptor.cuts.empty()) continue;
    SCOPED_TRACE(descriptor.name);
    PutOnTable(descriptor);
    const std::vector<Vec2> guide = GuideOnScreen(0);
    ASSERT_GT(guide.size(), 4u);
    Trace(std::vector<Vec2>(guide.begin(), guide.begin() + static_cast<std::ptrdiff_t>(guide.size() * 3 / 4)));
    const float weight = parts.bodyRenderer->GetBlendShapeWeight(slice->sliceables[0].blendShapeIndex);
    EXPECT_GT(weight, 60.0f);
    EXPECT_LT(weight, Slice::OPEN_WEIGHT);
    world.Destroy(*parts.root);
    world.Step();
  }
}

}  // namespace

/*
 * Checks the tool models from their asset files up to the tray: skin and prefab registration, the
 * shape and named parts of built models, the manager that places them, and the errors raised for
 * bad files. Most tests call BuildModel directly with a kind, a skin index and a model type, while
 * the registration tests go through prefab names. The fixture sets the global resource root and
 * opens the settings store in a temporary folder; the last two tests move the root to that folder
 * to feed the builder broken files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "content/tools/ToolBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/tools/ToolManager.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
using content::ToolBuilder;
using Orvanta::EItem;
using Orvanta::ToolManager;

class ToolBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    SettingsStore::Open(dataDir.String());
  }
  void TearDown() override { Resources::SetRoot(""); }

  // The lowest world height of any vertex of the model.
  static float LowestPoint(const SceneObject& root) {
    // Stays at the largest float when the model has no vertices, so a height check on an empty
    // model fails instead of passing by accident.
    float lowest = std::numeric_limits<float>::max();
    // Deformed positions are used where the renderer has them, otherwise the mesh's own. Each
    // vertex is taken to world space before comparing, so part rotations and offsets count.
    for (const Renderer* r : root.GetComponentsInChildren<Renderer>(true))
      for (const Vec3 p : r->DrawnPositions() ? *r->DrawnPositions() : r->DrawnMesh()->positions)
        lowest = std::min(lowest, r->transform.TransformPoint(p).y);
    return lowest;
  }

  // Declared before the world, so the world is destroyed first and the folder object outlives it.
  const support::TempFolder dataDir{"toolbuilder"};
  World world;
};

TEST_F(ToolBuilderTest, EveryKindOnTheTrayHasThreeSkinsWithThreeModels) {
  const std::vector<Orvanta::SkinData> skins = ToolBuilder::RegisterSkins(world);
  std::vector<EItem> kinds;
  for (const Orvanta::SkinData& data : skins) {
    kinds.push_back(data.toolType);
    ASSERT_EQ(data.skins.size(), 3u) << Orvanta::ToString(data.toolType);
    EXPECT_EQ(data.skins[0].name, "Steel");
    EXPECT_EQ(data.skins[1].name, "Candy");
    EXPECT_EQ(data.skins[2].name, "Gold");
    for (const Orvanta::Tool& tool : data.skins)
      for (const std::string& prefab : {tool.ingamePrefab, tool.uiPrefab, tool.toolboxPrefab})
        EXPECT_TRUE(world.HasPrefab(prefab)) << prefab;
  }
  // The comparison includes order, which other tests depend on: they take skins[0] as the scalpel
  // and skins[1] as the scissors.
  EXPECT_EQ(kinds, (std::vector<EItem>{EItem::Scalpel, EItem::Scissors, EItem::Tweezers, EItem::Ultrasound,
                                       EItem::Coton, EItem::Syringe, EItem::Vacuum, EItem::Shaver, EItem::AcneHand}));
  EXPECT_EQ(skins[0].skins[1].uiPrefab, "Tools/Scalpel/1/Popup");
}

TEST_F(ToolBuilderTest, WorkingModelsComeOutHiddenWithTheirControllerAttached) {
  int attached = 0;
  // The callback runs while the model is still inactive, so a controller can be added and set up
  // before the object is switched on.
  const ToolBuilder::ControllerTable controllers = {{EItem::Scalpel, [&](SceneObject& root) {
                                                       EXPECT_FALSE(root.ActiveSelf());
                                                       ++attached;
                                                     }}};
  const auto skins = ToolBuilder::RegisterSkins(world, controllers);
  // Of these three instances just the first should call the controller: the second is a popup
  // model, and the third is an in-game model of a kind without an entry in the table.
  SceneObject& scalpel = world.Instantiate(skins[0].skins[2].ingamePrefab);
  world.Instantiate(skins[0].skins[2].uiPrefab);
  world.Instantiate(skins[1].skins[0].ingamePrefab);
  EXPECT_EQ(attached, 1);
  EXPECT_FALSE(scalpel.ActiveSelf());
  EXPECT_FALSE(scalpel.GetComponentsInChildren<MeshRenderer>(true).empty());
}

TEST_F(ToolBuilderTest, TheScalpelTouchesFirstWithTheTipOfItsBlade) {
  for (int skin = 0; skin < 3; ++skin) {
    SceneObject& scalpel = ToolBuilder::BuildModel(world, EItem::Scalpel, skin, ToolBuilder::EModel::Ingame);
    // The root is placed at height 1, so a lowest vertex within 0.004 of 1 means that the blade
    // tip sits at the model's origin.
    scalpel.transform.SetPosition(Vec3(0.3f, 1.0f, 0.2f));
    // In-game models come out hidden, so this one is switched on before it is measured.
    scalpel.SetActive(true);
    EXPECT_NEAR(LowestPoint(scalpel), 1.0f, 0.004f) << skin;
  }
}

TEST_F(ToolBuilderTest, MovingPartsAreNamedForTheirTools) {
  const struct {
    EItem kind;
    const char* part;
  } parts[] = {{EItem::Scissors, "Left"},        {EItem::Scissors, "Right"},    {EItem::Tweezers, "Left"},
               {EItem::Tweezers, "Right"},       {EItem::Tweezers, "RayPoint"}, {EItem::Vacuum, "VacuumParticle"},
               {EItem::Shaver, "ParticlePoint"}, {EItem::Syringe, "plunger"}};
  for (const auto& p : parts) {
    const SceneObject& root = ToolBuilder::BuildModel(world, p.kind, 0, ToolBuilder::EModel::Ingame);
    EXPECT_NE(root.FindDeep(p.part), nullptr) << Orvanta::ToString(p.kind) << " " << p.part;
  }
}

TEST_F(ToolBuilderTest, TheSyringePlungerGoesInThroughBlendShapeZero) {
  SceneObject& syringe = ToolBuilder::BuildModel(world, EItem::Syringe, 1, ToolBuilder::EModel::Ingame);
  syringe.SetActive(true);
  SkinnedMeshRenderer* plunger = syringe.GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(plunger, nullptr);
  ASSERT_GE(plunger->BlendShapeCount(), 1);
  EXPECT_EQ(plunger->SharedMesh()->GetBlendShape(0).name, "Plunger");
  // Highest vertex in the mesh's own space. It reads the positions afresh on each call, so the
  // same lambda measures the plunger before and after the weight changes.
  const auto top = [&] {
    float y = -1.0f;
    const std::vector<Vec3>* drawn = plunger->DrawnPositions();  // null while no shape is weighted
    for (const Vec3 p : drawn ? *drawn : plunger->SharedMesh()->positions) y = std::max(y, p.y);
    return y;
  };
  const float out = top();
  // Weight 100 applies the shape in full, and the top should then sit 0.15 lower than the height
  // saved in out.
  plunger->SetBlendShapeWeight(0, 100.0f);
  EXPECT_NEAR(out - top(), 0.15f, 1e-4f);
}

TEST_F(ToolBuilderTest, DisplayModelsAreCentredOnTheirRoot) {
  for (const auto model : {ToolBuilder::EModel::Popup, ToolBuilder::EModel::Toolbox}) {
    SceneObject& root = ToolBuilder::BuildModel(world, EItem::Scalpel, 0, model);
    EXPECT_TRUE(root.ActiveSelf());
    Bounds total;
    bool first = true;
    for (const Renderer* r : root.GetComponentsInChildren<Renderer>()) {
      // The first box replaces the default one instead of being merged into it, so whatever a
      // default Bounds covers cannot shift the centre.
      if (first) total = r->WorldBounds();
      else total.Encapsulate(r->WorldBounds());
      first = false;
    }
    EXPECT_LT(glm::length(total.center), 1e-3f);
  }
}

TEST_F(ToolBuilderTest, TheManagerPutsEveryKindOnTheTrayAtItsAuthoredPose) {
  ToolManager& manager = ToolBuilder::BuildToolManager(world, nullptr);
  EXPECT_EQ(ToolManager::instance.Get(), &manager);
  for (const Orvanta::SkinData& data : manager.tools) {
    const SceneObject* tool = manager.GetTool(data.toolType);
    ASSERT_NE(tool, nullptr) << Orvanta::ToString(data.toolType);
    EXPECT_TRUE(tool->ActiveInHierarchy());
    // Exact equality is intended: the tool has to take over the spawn point's position, not merely
    // land near it.
    EXPECT_EQ(tool->transform.Position(), manager.GetSpawnPoint(data.toolType)->Position());
    EXPECT_GT(tool->transform.Position().x, 0.5f);  // beside the table, not on the patient
  }
}

TEST_F(ToolBuilderTest, AToolFileWithTheWrongSkinCountNamesTheFileAndField) {
  const std::string root = (dataDir / "assets").string();
  std::filesystem::create_directories(root + "/tools");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // builder reads it. It lists one skin where three are required, and the error has to name the
  // list rather than the empty parts.
  std::ofstream(root + "/tools/Scalpel.json") << R"({"kind": "Scalpel", "skins": [{"name": "Steel", "parts": {}}]})";
  Resources::SetRoot(root);
  try {
    ToolBuilder::BuildModel(world, EItem::Scalpel, 0, ToolBuilder::EModel::Ingame);
    FAIL() << "built";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "tools/Scalpel.json");
    EXPECT_EQ(e.Field(), "skins");
  }
}

TEST_F(ToolBuilderTest, ASkinMissingAPartNamesIt) {
  const std::string root = (dataDir / "assets").string();
  std::filesystem::create_directories(root + "/tools");
  // The stick is present, so the cotton is the part left to complain about. The same skin is
  // written three times to satisfy the skin count.
  const std::string skin = R"({"name": "Plain", "parts": {"stick": {"color": [1, 1, 1]}}})";
  std::ofstream(root + "/tools/Coton.json")
      << R"({"kind": "Coton", "skins": [)" << skin << "," << skin << "," << skin << "]}";
  Resources::SetRoot(root);
  try {
    // All three skins lack the part, yet the error is expected to carry index 2: the skin reported
    // is the one asked for, not the first in the file.
    ToolBuilder::BuildModel(world, EItem::Coton, 2, ToolBuilder::EModel::Popup);
    FAIL() << "built";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Field(), "skins[2].parts.cotton");
  }
}

}  // namespace

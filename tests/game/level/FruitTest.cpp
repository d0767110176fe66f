/*
 * Tests a patient spawned straight from its template, mostly with the level manager's events
 * raised by hand instead of by a running level. Spawn shows the patient, Init gives it its stages
 * and prepares the operation of the first, and the level start event carries on from there.
 * FaceProbe records the faces and eye calls made on the way, and the log shows which operation was
 * chosen.
 */
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/level/Operation.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/level/FaceProbe.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;

namespace {

// A patient on its own, without a level manager.
class FruitTest : public LevelWorld {
 protected:
  // The turn, the offset and the shadow distance are applied when the patient is shown, so the
  // copy is made active here whatever state its template leaves it in.
  Fruit& Spawn(const std::string& name) {
    engine::SceneObject& copy = world->Instantiate("Fruits/" + name, engine::Vec3(1.0f, 0.0f, 2.0f));
    copy.SetActive(true);
    return *copy.GetComponent<Fruit>();
  }
  // Works for a patient whose hierarchy holds a FaceProbe, since the result is dereferenced.
  static FaceProbe& Face(Fruit& fruit) { return *fruit.gameObject.GetComponentInChildren<FaceProbe>(); }
};

// The spawn point is (1, 0, 2) and the patient adds its own offset, so it ends at a height of 0.5.
// The shadow distance is a setting of the whole world: 12 while the patient is shown and 30 once
// it is hidden.
TEST_F(FruitTest, ShowingThePatientTurnsItOffsetsItAndSetsTheLevelShadows) {
  Fruit& fruit = Spawn("TestBerry");
  const engine::Vec3 at = fruit.transform.Position();
  EXPECT_NEAR(at.x, 1.0f, 1e-5f);
  EXPECT_NEAR(at.y, 0.5f, 1e-5f);
  EXPECT_NEAR(at.z, 2.0f, 1e-5f);
  EXPECT_NEAR(fruit.transform.EulerAnglesWorld().y, 90.0f, 1e-3f);
  EXPECT_EQ(world->Service<engine::RenderSettings>().shadowDistance, 12.0f);
  fruit.gameObject.SetActive(false);
  EXPECT_EQ(world->Service<engine::RenderSettings>().shadowDistance, 30.0f);
}

TEST_F(FruitTest, APatientWithGlassesKeepsItsEyesClosedUntilTheLevelStarts) {
  Fruit& fruit = Spawn("TestSpecs");
  fruit.Init({EOperationType::Slice});
  FaceProbe& face = Face(fruit);
  EXPECT_TRUE(fruit.glasses->ActiveSelf());
  EXPECT_FALSE(face.eyesOpen);
  // Faces may have been played before this point, so the test counts from here and expects exactly
  // one more.
  const size_t facesBefore = face.faces.size();

  LevelManager::OnLevelStartEvent.Raise();
  EXPECT_TRUE(face.eyesOpen);
  EXPECT_FALSE(fruit.glasses->ActiveSelf());
  ASSERT_EQ(face.faces.size(), facesBefore + 1) << "a start face animation of the current operation";
  EXPECT_EQ(face.faces.back().animName, EFaceAnimName::Idle);
}

TEST_F(FruitTest, APatientWithoutGlassesIgnoresTheLevelStart) {
  Fruit& fruit = Spawn("TestBerry");
  fruit.Init({EOperationType::Slice});
  FaceProbe& face = Face(fruit);
  const size_t facesBefore = face.faces.size();
  LevelManager::OnLevelStartEvent.Raise();
  // The two counters show that neither call was made; eyesOpen alone could not, as it starts out
  // true.
  EXPECT_EQ(face.eyesOpened, 0);
  EXPECT_EQ(face.eyesClosed, 0);
  EXPECT_EQ(face.faces.size(), facesBefore) << "the prepared operation plays nothing more when it initialises";
}

// The stage list decides which operation is current, here Stitch. Init takes it as far as
// prepared, and IsInitialized still reads false.
TEST_F(FruitTest, InitPreparesOnlyTheFirstStageAndChecksEveryOperation) {
  Fruit& fruit = Spawn("TestBerry");
  fruit.Init({EOperationType::Stitch, EOperationType::Slice});
  const std::vector<Operation*> operations = fruit.gameObject.GetComponents<Operation>();
  ASSERT_EQ(operations.size(), 2u);
  Operation* stitch = fruit.GetCurrentOperation();
  ASSERT_NE(stitch, nullptr);
  EXPECT_EQ(stitch->GetOperationType(), EOperationType::Stitch);
  EXPECT_TRUE(stitch->IsPrepared());
  EXPECT_FALSE(stitch->IsInitialized());
  EXPECT_EQ(fruit.GetCurrentOperationNumber(), 0);
  EXPECT_TRUE(engine::Log::Contains("Fruit: TestBerry Prepared operation:Stitch"));
  EXPECT_TRUE(engine::Log::Contains("Fruit: TestBerry Started Operation: Stitch"));
}

// A stage without a matching operation leaves the current operation null and a line in the log;
// Init throws nothing.
TEST_F(FruitTest, AStageKindThePatientCannotPlaySelectsNoOperation) {
  Fruit& fruit = Spawn("TestBerry");
  fruit.Init({EOperationType::Vacuum});
  EXPECT_EQ(fruit.GetCurrentOperation(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Fruit: TestBerry has no operation for stage Vacuum"));
}

TEST_F(FruitTest, AnEmptyStageListPreparesNothing) {
  Fruit& fruit = Spawn("TestBerry");
  fruit.Init({});
  EXPECT_EQ(fruit.GetCurrentOperation(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Fruit: TestBerry has no stages"));
  // With no stages to count, a completion must leave the number at 0.
  LevelManager::OnOperationComplete.Raise(EOperationType::Slice);
  EXPECT_EQ(fruit.GetCurrentOperationNumber(), 0);
}

// Body and stitches share one mesh but hold weights of their own, 100 and 80, and closing has to
// bring both to 0 along with the opacity of the stitches.
TEST_F(FruitTest, InitPutsTheBodyOnTheFruitLayerAndCloseFruitClosesEveryCut) {
  Fruit& fruit = Spawn("TestBerry");
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->positions = {engine::Vec3(0.0f)};
  const std::vector<engine::Vec3> delta{engine::Vec3(0.0f, 1.0f, 0.0f)};
  mesh->AddBlendShape("Open", delta);
  auto& body = world->CreateObject("Body", &fruit.gameObject).AddComponent<engine::SkinnedMeshRenderer>();
  auto& stitches = world->CreateObject("Stitches", &fruit.gameObject).AddComponent<engine::SkinnedMeshRenderer>();
  body.SetSharedMesh(mesh);
  stitches.SetSharedMesh(mesh);
  // The test keeps its own pointer to the material the renderer shares, so the opacity that
  // CloseFruit sets can be read back from it.
  auto material = std::make_shared<engine::Material>(engine::EShader::Transparent);
  material->SetFloat("_Opacity", 1.0f);
  stitches.SetSharedMaterial(material);
  body.SetBlendShapeWeight(0, 100.0f);
  stitches.SetBlendShapeWeight(0, 80.0f);
  fruit.fruitSkinnedMesh = body;
  fruit.stitchesMesh = stitches;

  fruit.Init({EOperationType::Slice});
  EXPECT_EQ(body.gameObject.layer, Constants::FRUIT_LAYER);
  fruit.CloseFruit();
  EXPECT_EQ(body.GetBlendShapeWeight(0), 0.0f);
  EXPECT_EQ(stitches.GetBlendShapeWeight(0), 0.0f);
  EXPECT_EQ(material->GetFloat("_Opacity"), 0.0f);
}

TEST_F(FruitTest, TheStageRoutinesStopWithThePatient) {
  BuildManager();
  Record();
  Fruit& fruit = Spawn("TestPlum");
  fruit.Init({EOperationType::Slice, EOperationType::Stitch});
  LevelManager::OnLevelStartEvent.Raise();
  // Completes the first of two stages, which leaves the interstitial, due after half a second, and
  // the second stage, due after one, still to come.
  Tap();
  world->Destroy(fruit.gameObject);
  // Two seconds, past both of those delays.
  Step(16);
  for (const std::string& line : journal) {
    EXPECT_EQ(line.find("interstitial"), std::string::npos);
    // Lines about the first stage may well be in the journal, so the search is for what would have
    // come after it.
    EXPECT_NE(line, "operation_start Stitch");
  }
}

}  // namespace

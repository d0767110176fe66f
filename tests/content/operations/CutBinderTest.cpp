/*
 * Tests how the cutting stage is set up from patient data. One test loads real patients, checks
 * their data, builds them into a world and compares the bound cut points, pieces and camera with
 * the data. The other swaps in small broken stage data and expects the check to throw an error
 * that names the patient and the field. The fixture points the resource root at the assets for
 * each test and afterwards resets it along with the static game tables.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/operations/CutBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/ScissorsController.h"

namespace {

using content::CutBinder;
using content::PatientBuilder;
using content::PatientDescriptor;
using content::PatientParts;

// The real patients of the scissors stage, and small stage data that breaks one rule.
class CutBinderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets"); }
  // The resource root, the events and the operation table are static, so they would outlive the
  // fixture and leak into the next test.
  void TearDown() override {
    engine::Resources::SetRoot("");
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
  }
  // Replaces the whole "stages" object, so stages other than the one given are gone too, while the
  // rest stays the real patient. A broken case therefore differs from playable data only in its
  // stages.
  static PatientDescriptor AubergineWith(const char* stages) {
    nlohmann::json json = engine::Resources::Read("Fruits/Aubergine").Json();
    json["stages"] = nlohmann::json::parse(stages);
    return PatientDescriptor::FromJson(engine::JsonReader(json, "fruits/Aubergine.json"));
  }
  engine::World world;
};

TEST_F(CutBinderTest, EachPatientGetsItsPointsInOrderWithTheirPiecesAndAViewOfThem) {
  for (const char* name : {"Aubergine", "Citron"}) {
    SCOPED_TRACE(name);
    const PatientDescriptor descriptor = PatientBuilder::Load(name);
    EXPECT_NO_THROW(CutBinder::Check(descriptor, std::string("fruits/") + name + ".json"));
    PatientParts parts = PatientBuilder::Build(world, descriptor);
    parts.root->AddComponent<Orvanta::Fruit>();
    const Orvanta::Cut& cut = CutBinder::Bind(parts);
    // The expected number is read from the patient's own data, so adding a point there needs no
    // change here.
    const size_t count = CutBinder::ReadPoints(*CutBinder::StageData(parts.stageData)).size();
    ASSERT_EQ(cut.cutPoints.size(), count);
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(cut.cutPieces.size(), count);
    for (size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(cut.cutPoints[i]);
      ASSERT_TRUE(cut.cutPieces[i]);
      // The scissors' pivot stands right of the piece's cut by the blades' reach, level with it.
      const engine::Vec3 pivot = cut.cutPoints[i]->Position();
      const engine::Vec3 spot = cut.cutPieces[i]->transform.Position();
      EXPECT_NEAR(pivot.x - spot.x, CutBinder::BLADE_REACH, 1e-4f);
      EXPECT_NEAR(pivot.y, spot.y, 1e-4f);
    }
    // Compares neighbours, so a patient with a single point passes.
    for (size_t i = 1; i < count; ++i)
      EXPECT_LT(cut.cutPoints[i - 1]->Position().x, cut.cutPoints[i]->Position().x) << "authored left to right";
    ASSERT_TRUE(cut.opCamera);
    EXPECT_EQ(cut.opCamera->gameObject.name, "CutCamera");
  }
}

TEST_F(CutBinderTest, StageDataThatCannotBePlayedStopsStartUpNamingTheField) {
  // The field is a piece of text that the error message must contain, with the list position where
  // it matters, as in points[0].at.
  struct Case {
    const char* name;
    const char* stages;
    const char* field;
  };
  const Case cases[] = {
      {"no scissors data", R"({})", "stages.Cut"},
      {"no point to cut", R"({"Cut": {"points": []}})", "points"},
      {"a point off the skin", R"({"Cut": {"points": [{"at": [3, 0]}]}})", "points[0].at"},
      {"a stalk of no length", R"({"Cut": {"points": [{"at": [0, 0.1], "length": 0}]}})", "length"},
      {"a misspelt field", R"({"Cut": {"points": [{"at": [0, 0.1], "lenght": 0.1}]}})", "lenght"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CutBinder::Check(AubergineWith(c.stages), "fruits/Aubergine.json");
      // Reached only if Check accepts the data. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      // Looking for the field shows that the data was refused for the intended reason and not for
      // some other fault.
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Aubergine"), std::string::npos) << e.what();
    }
  }
}

}  // namespace

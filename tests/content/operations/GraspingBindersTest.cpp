/*
 * Tests the setup of the stages that remove or place objects, the birth and the vacuum. Real
 * patients are built into the fixture's world and bound, and the resulting stage is examined: its
 * objects, their layer and components, what is shown, and what its camera sees. Small stage data
 * put into the tomato covers the choices and the refusals, where an error must name the field at
 * fault. The fixture sets the resource root before each test and clears the static state after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/operations/BirthBinder.h"
#include "content/operations/PlaceObjectBinder.h"
#include "content/operations/RemoveObjectBinder.h"
#include "content/operations/VacuumBinder.h"
#include "content/patients/PatientBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/HoldData.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/vocabulary/Constants.h"

namespace {

using content::PatientBuilder;
using content::PatientDescriptor;
using content::PatientParts;

// The real patients that carry the tweezers stages, and small stage data that breaks one rule.
class GraspingBindersTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets"); }
  // Undoes what lives outside the fixture: the resource root, the static events and the operation
  // table. The world is a member and goes with the test.
  void TearDown() override {
    engine::Resources::SetRoot("");
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
  }
  // Loads a real patient, builds it into the shared world and puts the Fruit component on its
  // root, leaving it ready for a binder. The world is not emptied between calls, so patients built
  // in the same test stand in it together.
  PatientParts Build(const std::string& name) {
    PatientParts parts = PatientBuilder::Build(world, PatientBuilder::Load(name));
    parts.root->AddComponent<Orvanta::Fruit>();
    return parts;
  }
  // The tomato with its "stages" replaced.
  static PatientDescriptor TomatoWith(const char* stages) {
    // Starts from the real file and swaps the stages, so the skin and measures that the stage data
    // refers to are still the tomato's.
    nlohmann::json json = engine::Resources::Read("Fruits/Tomato").Json();
    json["stages"] = nlohmann::json::parse(stages);
    return PatientDescriptor::FromJson(engine::JsonReader(json, "fruits/Tomato.json"));
  }
  engine::World world;
};

TEST_F(GraspingBindersTest, TheTomatosObjectsAreRemovableOnItsSkinAndFramedByTheStageView) {
  PatientParts parts = Build("Tomato");
  Orvanta::RemoveObject& stage = content::RemoveObjectBinder::Bind(parts);
  // The list is reached through a pointer, and the count is fatal so that the loop does not pass
  // on an empty list.
  ASSERT_EQ(stage.removableObjects->size(), 3u);
  for (const engine::Ref<engine::Transform>& object : *stage.removableObjects) {
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Owner().layer, Orvanta::Constants::REMOVABLE_LAYER);
    EXPECT_NE(object->Owner().GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(object->Owner().GetComponent<Orvanta::HoldData>(), nullptr);
  }
  // The tomato has nothing to place, so the stage must not start in its placement phase.
  EXPECT_FALSE(stage.IsPlacement());
  EXPECT_TRUE(stage.placementObject.empty());
  EXPECT_TRUE(stage.opCamera);
}

TEST_F(GraspingBindersTest, TheObjectsToRemoveShowOnlyInLevelsThatRemoveThem) {
  struct Case {
    std::vector<Orvanta::EOperationType> stages;
    bool shown;
  };
  // The last two cases put the removal first and last in the level: what counts is that it is
  // there, not where.
  const Case cases[] = {
      {{Orvanta::EOperationType::Slice}, false},
      {{Orvanta::EOperationType::Slice, Orvanta::EOperationType::Stitch}, false},
      {{Orvanta::EOperationType::RemoveObject, Orvanta::EOperationType::Stitch}, true},
      {{Orvanta::EOperationType::Slice, Orvanta::EOperationType::RemoveObject}, true},
  };
  for (const Case& c : cases) {
    PatientParts parts = Build("Tomato");
    Orvanta::RemoveObject& stage = content::RemoveObjectBinder::Bind(parts);
    // Takes the stages of the level to be played and switches the objects on or off accordingly.
    // The patient is built anew for each case, so no state carries over from the one before.
    stage.CheckOperationState(c.stages);
    for (const engine::Ref<engine::Transform>& object : *stage.removableObjects)
      EXPECT_EQ(object->Owner().ActiveSelf(), c.shown) << object->Owner().name;
  }
}

TEST_F(GraspingBindersTest, TheAvocadosRemovalHasAPlacementPhaseAndTheOnionsPlacementItsSpots) {
  PatientParts avocado = Build("Avocado");
  Orvanta::RemoveObject& removal = content::RemoveObjectBinder::Bind(avocado);
  EXPECT_EQ(removal.removableObjects->size(), 2u);
  EXPECT_EQ(removal.placementObject.size(), 1u);
  // There may be more spots than objects, but never fewer; StageDataThatCannotBePlayed tests the
  // refusal of fewer.
  EXPECT_GE(removal.placementPosition->size(), removal.placementObject.size());
  EXPECT_FALSE(removal.placementObject.front()->Owner().ActiveSelf()) << "hidden until it waits in the tray";

  PatientParts onion = Build("Onion");
  Orvanta::PlaceObject& placement = content::PlaceObjectBinder::Bind(onion);
  EXPECT_EQ(placement.placementObject.size(), 2u);
  EXPECT_EQ(placement.placementPosition->size(), 2u);
  EXPECT_TRUE(placement.opCamera);
}

TEST_F(GraspingBindersTest, TheBirthPlaysInItsOwnCloseViewOfTheBabyTheCordAndTheScissors) {
  PatientParts parts = Build("Watermelon");
  Orvanta::Birth& birth = content::BirthBinder::Bind(parts);
  ASSERT_TRUE(birth.opCamera);
  EXPECT_EQ(birth.opCamera->gameObject.name, "BirthCamera");
  // A camera where the stage's view is, on the game's portrait screen.
  engine::Camera& view = world.CreateObject("View").AddComponent<engine::Camera>();
  // Position, rotation and lens are copied from the stage's virtual camera, so the projection
  // below answers for the view the player gets.
  view.transform.SetPosition(birth.opCamera->transform.Position());
  view.transform.SetRotation(birth.opCamera->transform.Rotation());
  view.SetLens(birth.opCamera->lens);
  // Used twice in the list: for the cord itself and as the place from which the scissors are
  // offset.
  const engine::Vec3 cord = birth.cord->Position();
  const std::pair<const char*, engine::Vec3> shown[] = {
      {"the baby", birth.babyTransform->Position()},
      {"the cutting spot", birth.babyCutTransform->Position()},
      {"the cord", cord},
      {"the open scissors", cord + ScissorsController::WORKING_OFFSET},
      {"the left eye", parts.leftEye->transform.Position()},
      {"the finger steering the tweezers over the baby",
       parts.root->FindChild("BirthFingerSpot")->transform.Position()},
  };
  for (const auto& [what, at] : shown) {
    // Viewport coordinates run from 0 to 1 across the screen, and z is the depth in front of the
    // camera. Depth is checked first because a point behind the camera can also land between 0 and
    // 1.
    const engine::Vec3 p = view.WorldToViewportPoint(at);
    EXPECT_GT(p.z, 0.0f) << what;
    // Keeps a margin of a twentieth of the screen on each side, so nothing listed sits right at
    // the edge.
    EXPECT_TRUE(p.x > 0.05f && p.x < 0.95f && p.y > 0.05f && p.y < 0.95f) << what << " at " << p.x << ", " << p.y;
  }
}

TEST_F(GraspingBindersTest, TheVacuumsWormsTakeTheSizeTheirDataGivesWithinBounds) {
  PatientParts apple = Build("Apple");
  Orvanta::Vacuum& vacuum = content::VacuumBinder::Bind(apple);
  ASSERT_EQ(vacuum.vacuumObjects.size(), 4u);
  for (const engine::Ref<engine::SceneObject>& worm : vacuum.vacuumObjects)
    EXPECT_NEAR(worm->transform.LocalScale().x, 1.35f, 1e-4f) << worm->name;
  // One value below the permitted range and one above it. They are put into otherwise plain worm
  // data as text, and the error must mention the scale, so a refusal for another reason does not
  // count.
  for (const char* scale : {"0.2", "5"}) {
    SCOPED_TRACE(scale);
    const std::string stages = std::string(R"({"Vacuum": {"worms": [{"cut": 0, "scale": )") + scale + "}]}}";
    try {
      content::VacuumBinder::Check(TomatoWith(stages.c_str()), "fruits/Tomato.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("scale"), std::string::npos) << e.what();
    }
  }
}

TEST_F(GraspingBindersTest, TheRemovalFindsItsObjectsTheWayItsDataChooses) {
  using EUseType = Orvanta::RemoveObject::EUseType;
  struct Case {
    const char* stages;
    EUseType useType;
  };
  // The first case leaves out useType and must get RemoveObject as the default; the second names
  // another way and must get that one.
  const Case cases[] = {
      {R"({"RemoveObject": {"objects": [{"kind": "seed", "at": [0, 0], "size": 0.05, "tweezerAngle": 5}]}})",
       EUseType::RemoveObject},
      {R"({"RemoveObject": {"useType": "Baby", "objects": [{"kind": "seed", "at": [0, 0], "size": 0.05,
         "tweezerAngle": 5}]}})",
       EUseType::Baby},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stages);
    const PatientDescriptor tomato = TomatoWith(c.stages);
    // Throws if the data is refused, which would end the test here, before anything is built from
    // it.
    content::RemoveObjectBinder::Check(tomato, "fruits/Tomato.json");
    PatientParts parts = PatientBuilder::Build(world, tomato);
    parts.root->AddComponent<Orvanta::Fruit>();
    EXPECT_EQ(content::RemoveObjectBinder::Bind(parts).useType, c.useType);
  }
}

TEST_F(GraspingBindersTest, StageDataThatCannotBePlayedStopsStartUpNamingTheField) {
  struct Case {
    const char* name;
    const char* stages;
    const char* field;
  };
  // One broken rule a row, with the text the message must contain. In the fourth row the tweezer
  // angle is left out, which shows that it has no default. The last row has one object to place
  // and no spot for it.
  const Case cases[] = {
      {"no removal data", R"({})", "stages.RemoveObject"},
      {"nothing to remove or place", R"({"RemoveObject": {"objects": []}})", "objects"},
      {"an unknown kind", R"({"RemoveObject": {"objects": [{"kind": "brick", "at": [0, 0], "size": 0.05,
         "tweezerAngle": 5}]}})",
       "kind"},
      {"no tweezer angle", R"({"RemoveObject": {"objects": [{"kind": "pebble", "at": [0, 0], "size": 0.05}]}})",
       "tweezerAngle"},
      {"a way of finding the objects the removal has not",
       R"({"RemoveObject": {"useType": "DropObject", "objects": [{"kind": "pebble", "at": [0, 0], "size": 0.05,
         "tweezerAngle": 5}]}})",
       "useType"},
      {"fewer spots than objects", R"({"RemoveObject": {"objects": [], "placement": {"objects": [
         {"kind": "seed", "at": [0, 0], "size": 0.05, "tweezerAngle": 5}], "spots": []}}})",
       "spots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      content::RemoveObjectBinder::Check(TomatoWith(c.stages), "fruits/Tomato.json");
      // Only reached when the broken data was accepted.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      // Both parts are needed to find the mistake: the field and the patient whose file holds it.
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Tomato"), std::string::npos) << e.what();
    }
  }
  // The placing stage keeps the same rule as the removal's placement part: one object without a
  // spot is refused. Only the type of the exception is checked here.
  EXPECT_THROW(content::PlaceObjectBinder::Check(TomatoWith(R"({"PlaceObject": {"objects": [
      {"kind": "heart", "at": [0, 0], "size": 0.05, "tweezerAngle": 5}], "spots": []}})"),
                                                 "fruits/Tomato.json"),
               engine::ContentError);
}

}  // namespace

/*
 * Builds the hospital from its descriptor in a world without a window and checks the resulting
 * object tree: the upgrade pieces, the references held by the controller and the screen, the room,
 * and what the camera sees in portrait. Objects are looked up by path from the hospital root, so
 * the names in those paths are part of what is tested. The last test spoils one descriptor field
 * at a time and expects an error naming that field and a world left empty. The resource root has
 * to be set before a build, and camera positions are read after a world step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/hospital/HospitalBuilder.h"
#include "content/hospital/HospitalModels.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/hospital/DisableObjectBeforeAnim.h"
#include "game/hospital/HospitalCameraController.h"
#include "game/hospital/UpgradeAnimationBase.h"
#include "game/hospital/UpgradeBaseComponent.h"
#include "game/hospital/UpgradeController.h"
#include "game/hospital/ui/UpgradeButton.h"
#include "game/level/LevelManager.h"

using namespace engine;
using Orvanta::Hospital::UpgradeBaseComponent;
using Orvanta::Hospital::UpgradeController;
using Orvanta::Hospital::UpgradeType;

namespace {

// The game's own hospital in a headless portrait world.
class HospitalBuilderTest : public ::testing::Test {
 protected:
  World world;

  // The screen size is set before anything is built, because the framing test depends on this 9:16
  // shape.
  HospitalBuilderTest() {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    world.input.screenWidth = 540;
    world.input.screenHeight = 960;
    world.fixedDelta = 1.0f / 60.0f;
  }
  // This body runs before the world member is destroyed, so the static level events are cleared
  // while the world still exists.
  ~HospitalBuilderTest() override {
    Resources::SetRoot("");
    Orvanta::LevelManager::ClearStaticEvents();
  }

  // Returns a copy by value, so a test can change its descriptor without touching that of the next
  // case.
  static nlohmann::json Descriptor() { return Resources::Read("Hospital").Json(); }

  // Follows the path one child name at a time and throws on the first name that is missing, so
  // callers need no null check. For "Room/Floor" the first slash is at 4, giving "Room"; the next
  // part starts at 5 and runs to the end, giving "Floor".
  static SceneObject& At(const SceneObject& root, const std::string& path) {
    const SceneObject* object = &root;
    size_t start = 0;
    while (object && start <= path.size()) {
      // With no slash left, find returns npos and min cuts it to the path's length; start then
      // becomes length + 1, which ends the loop.
      const size_t end = std::min(path.find('/', start), path.size());
      object = object->FindChild(path.substr(start, end - start));
      start = end + 1;
    }
    if (!object) throw std::runtime_error("nothing at " + path);
    // The search goes through const objects, but the tests need one they can change or compare
    // with the controller's non-const pointers.
    return *const_cast<SceneObject*>(object);
  }

  Vec3 Viewport(Vec3 point) { return Camera::Main(world)->WorldToViewportPoint(point); }
};

TEST_F(HospitalBuilderTest, EveryKindHasTenPiecesAndAnUnusedOneWithOnlyTheStartingPieceShown) {
  SceneObject& hospital = content::HospitalBuilder::Build(world);
  UpgradeController* controller = hospital.GetComponent<UpgradeController>();
  ASSERT_NE(controller, nullptr);
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture}) {
    const std::string name = Orvanta::Hospital::ToString(kind);
    SCOPED_TRACE(name);
    SceneObject& group = At(hospital, "Upgrades/" + name);
    // Ids 0 to 9 make ten pieces, and the unused one makes eleven.
    EXPECT_EQ(group.Children().size(), 11u);
    for (int id = 0; id <= 9; ++id) EXPECT_NE(group.FindChild(name + std::to_string(id)), nullptr) << id;

    UpgradeBaseComponent* first = group.FindChild(name + "0")->GetComponent<UpgradeBaseComponent>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id, 0);
    EXPECT_EQ(first->UpgradeType, kind);
    ASSERT_EQ(first->activeObjects.size(), 1u);
    EXPECT_TRUE(first->activeObjects[0]->ActiveInHierarchy());
    EXPECT_FALSE(first->activeObjects[0]->GetComponentsInChildren<MeshRenderer>().empty());

    UpgradeBaseComponent* unused = group.FindChild(name + "Unused")->GetComponent<UpgradeBaseComponent>();
    ASSERT_NE(unused, nullptr);
    // The piece with id -1 sits in the tree but stays out of play: the controller's list below
    // counts ten, not eleven.
    EXPECT_EQ(unused->Id, -1);
    EXPECT_FALSE(unused->activeObjects[0]->ActiveSelf());

    EXPECT_EQ(controller->GetUpgradeList(kind).size(), 10u);
    EXPECT_TRUE(controller->IsUpdateAvailable(kind));
    for (int id = 1; id <= 9; ++id) {
      SCOPED_TRACE(id);
      UpgradeBaseComponent* piece = group.FindChild(name + std::to_string(id))->GetComponent<UpgradeBaseComponent>();
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(piece->Id, id);
      ASSERT_EQ(piece->activeObjects.size(), 1u);
      EXPECT_FALSE(piece->activeObjects[0]->ActiveSelf()) << "not bought yet";
      EXPECT_NE(piece->activeObjects[0]->GetComponent<Orvanta::Hospital::UpgradeAnimationBase>(), nullptr);
      // The piece is switched off at this point, hence the true argument, which the lookup for the
      // visible starting piece does without.
      EXPECT_FALSE(piece->activeObjects[0]->GetComponentsInChildren<MeshRenderer>(true).empty());
      ASSERT_TRUE(piece->virtualCamera);
      // At rest the piece's own camera has the rest priority, so ten such cameras in a group do
      // not compete for the view.
      EXPECT_EQ(piece->virtualCamera->Priority(), UpgradeBaseComponent::REST_PRIORITY);
    }
  }
  const auto* bench = At(hospital, "Upgrades/Furniture/Furniture7").GetComponent<UpgradeBaseComponent>();
  const auto* older = bench->activeObjects[0]->GetComponent<Orvanta::Hospital::DisableObjectBeforeAnim>();
  ASSERT_NE(older, nullptr) << "the waiting bench takes the chair's place";
  ASSERT_EQ(older->_objects.size(), 1u);
  // Compares addresses: the bench must refer to the very chair object that Furniture0 shows, since
  // hiding a copy would leave the chair standing.
  EXPECT_EQ(older->_objects[0].Get(),
            At(hospital, "Upgrades/Furniture/Furniture0").GetComponent<UpgradeBaseComponent>()->activeObjects[0].Get());
  EXPECT_NE(At(hospital, "Upgrades/Station/Station0").FindChild("OperatingTable"), nullptr);
  EXPECT_NE(At(hospital, "Upgrades/Decor/Decor0").FindChild("Plant"), nullptr);
  EXPECT_NE(At(hospital, "Upgrades/Furniture/Furniture0").FindChild("Chair"), nullptr);
}

TEST_F(HospitalBuilderTest, TheControllerIsWiredToTheHospitalCameraTheSparklesAndTheScreen) {
  SceneObject& hospital = content::HospitalBuilder::Build(world);
  const UpgradeController& controller = *hospital.GetComponent<UpgradeController>();
  SceneObject& camera = At(hospital, "HospitalCamera");
  EXPECT_EQ(camera.tag, "MainCamera");
  ASSERT_NE(camera.GetComponent<Camera>(), nullptr);
  // These checks compare addresses with the objects found by path, so a reference to another
  // object of the right type fails too.
  EXPECT_EQ(controller.cameraBrain.Get(), camera.GetComponent<CameraBrain>());
  EXPECT_EQ(controller._cameraParticles.Get(), &At(hospital, "HospitalCamera/CameraParticles"));
  EXPECT_NE(controller._cameraParticles->GetComponent<ParticleSystem>(), nullptr);
  EXPECT_FALSE(controller._cameraParticles->ActiveSelf());

  EXPECT_EQ(controller._upgradeCanvas.Get(), At(hospital, "HospitalCanvas/_upgradeCanvas").GetComponent<Canvas>());
  EXPECT_EQ(controller._loadLevelButton.Get(),
            At(hospital, "HospitalCanvas/_upgradeCanvas/_loadLevelButton").GetComponent<Button>());
  EXPECT_EQ(controller._settingsButton.Get(),
            At(hospital, "HospitalCanvas/_upgradeCanvas/_settingsButton").GetComponent<Button>());

  world.Step();  // no level finished: with no level manager the hospital simply comes up
  // The brain has chosen its camera only once the world has stepped, so this cannot move above the
  // step.
  EXPECT_EQ(camera.GetComponent<CameraBrain>()->ActiveVirtualCamera(),
            At(hospital, "HospitalMainCamera").GetComponent<VirtualCamera>());
  EXPECT_TRUE(camera.ActiveSelf());
}

TEST_F(HospitalBuilderTest, TheScreenCarriesAnUpgradeButtonPerKindAndTheViewTurnsWithTheFinger) {
  SceneObject& hospital = content::HospitalBuilder::Build(world);
  const std::string buttons = "HospitalCanvas/_upgradeCanvas/UpgradeButtons/";
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture}) {
    SCOPED_TRACE(Orvanta::Hospital::ToString(kind));
    // The path is put together from the kind's name, as in "StationUpgradeButton", so renaming a
    // kind also changes the names the descriptor must use.
    const auto* button = At(hospital, buttons + Orvanta::Hospital::ToString(kind) + "UpgradeButton")
                             .GetComponent<Orvanta::Hospital::UI::UpgradeButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->_upgradeType, kind);
    EXPECT_TRUE(button->_levelText && button->_priceText && button->_coinPanel && button->_freePanel &&
                button->_upgradeTutorial);
    // The two sprites must differ, or a button that cannot be used would look like one that can.
    EXPECT_TRUE(button->_activeSprite && button->_disableSprite && button->_activeSprite != button->_disableSprite);
  }
  const auto* control = At(hospital, "HospitalMainCamera").GetComponent<Orvanta::Hospital::HospitalCameraController>();
  ASSERT_NE(control, nullptr);
  EXPECT_LT(control->_minLimit, control->_maxLimit);
  const float yaw = At(hospital, "HospitalMainCamera").transform.LocalEulerAngles().y;
  // The starting yaw comes from the camera's transform and the limits from the controller, so a
  // change to one has to respect the other.
  EXPECT_GE(yaw, control->_minLimit) << "the view starts inside its sweep";
  EXPECT_LE(yaw, control->_maxLimit);
  // The sweep may be narrower than the controller's fixed drag range but not reach beyond it.
  EXPECT_GE(control->_minLimit, Orvanta::Hospital::HospitalCameraController::DRAG_MIN_YAW);
  EXPECT_LE(control->_maxLimit, Orvanta::Hospital::HospitalCameraController::DRAG_MAX_YAW);
}

TEST_F(HospitalBuilderTest, TheRoomHasItsWindowSunAndWallClocksWithHandsToTurn) {
  SceneObject& hospital = content::HospitalBuilder::Build(world);
  // At throws when a name is missing, so the absence of an exception is the whole check here.
  for (const char* part : {"Room/Floor", "Room/BackWall", "Room/LeftWall", "Room/RightWall", "Room/Window/WindowSky"})
    EXPECT_NO_THROW(At(hospital, part)) << part;
  for (const char* hand : {"HourHand", "MinuteHand", "SecondHand"})
    EXPECT_NO_THROW(At(hospital, std::string("Room/WallClock/ThreeHandClock/") + hand)) << hand;
  for (const char* part : {"HourHand", "MinuteHand", "Pendulum"})
    EXPECT_NO_THROW(At(hospital, std::string("Room/PendulumClock/PendulumClock/") + part)) << part;

  const Light* sun = At(hospital, "Sun").GetComponent<Light>();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type, ELightType::Directional);
  EXPECT_TRUE(sun->castShadows);
  // For a direction of length 1, a y below -0.5 means the light falls at more than 30 degrees
  // under the horizontal.
  EXPECT_LT(At(hospital, "Sun").transform.Forward().y, -0.5f) << "light from above";

  const Vec3 spawn = At(hospital, "OperatingStation/PatientSpawnPoint").transform.Position();
  EXPECT_NEAR(spawn.y, content::HospitalModels::TABLE_TOP, 1e-4f) << "the patient lies on the pad";
}

TEST_F(HospitalBuilderTest, InPortraitTheTableSitsAboveThePlayButtonWithThePlantAndChairInView) {
  SceneObject& hospital = content::HospitalBuilder::Build(world);
  world.Step();
  // Takes the middle of the first renderer's bounds, as the origin of a model need not be at its
  // centre.
  const auto centreOf = [&](const std::string& path) {
    return At(hospital, path).GetComponentInChildren<Renderer>()->WorldBounds().center;
  };
  // Viewport values run from 0 to 1 with y rising from the bottom. On the 540 by 960 screen the
  // table's centre must lie between 243 and 297 pixels across and between 384 and 624 pixels up.
  const Vec3 table = Viewport(centreOf("Upgrades/Station/Station0/OperatingTable"));
  EXPECT_NEAR(table.x, 0.5f, 0.05f);
  EXPECT_GT(table.y, 0.4f) << "clear of the play button";
  EXPECT_LT(table.y, 0.65f);
  for (const char* path : {"Upgrades/Decor/Decor0/Plant", "Upgrades/Furniture/Furniture0/Chair", "Room/WallClock",
                           "Room/PendulumClock", "Room/Window"}) {
    // Here the object's origin stands for the whole object, so parts of a wide one may still reach
    // past these limits.
    const Vec3 p = Viewport(At(hospital, path).transform.Position());
    EXPECT_GT(p.x, 0.05f) << path;
    EXPECT_LT(p.x, 0.95f) << path;
    EXPECT_GT(p.y, 0.35f) << path;
    EXPECT_LT(p.y, 0.88f) << path << ": below the settings button and the coins";
    // A point behind the camera can also project to x and y within range, so the depth has to be
    // positive as well.
    EXPECT_GT(p.z, 0.0f) << path;
  }
}

TEST_F(HospitalBuilderTest, ABadDescriptorStopsNamingTheFileAndTheFieldAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    const char* field;
  };
  // Each case makes one change and gives the full path of the field to blame, including the array
  // index. Where two values conflict, one is chosen: a repeated id is blamed on the later piece,
  // and a sweep from 200 to 170 on maxYaw.
  const Case cases[] = {
      {"unknown model", [](nlohmann::json& j) { j["pieces"]["Decor"][0]["model"] = "piano"; }, "pieces.Decor[0].model"},
      {"second piece with an id", [](nlohmann::json& j) { j["pieces"]["Station"][3]["id"] = 2; },
       "pieces.Station[3].id"},
      {"id beyond the prices", [](nlohmann::json& j) { j["pieces"]["Furniture"][1]["id"] = 23; },
       "pieces.Furniture[1].id"},
      {"id below -1", [](nlohmann::json& j) { j["pieces"]["Furniture"][1]["id"] = -2; }, "pieces.Furniture[1].id"},
      {"kind missing", [](nlohmann::json& j) { j["pieces"].erase("Furniture"); }, "pieces.Furniture"},
      {"bad colour", [](nlohmann::json& j) { j["room"]["wall"]["upper"] = "#ffe4d"; }, "room.wall.upper"},
      {"camera looking at itself", [](nlohmann::json& j) { j["camera"]["lookAt"] = j["camera"]["position"]; },
       "camera.lookAt"},
      {"no such button", [](nlohmann::json& j) { j["interface"]["playButton"] = "_upgradeCanvas/_play"; },
       "interface.playButton"},
      {"no sun direction",
       [](nlohmann::json& j) {
         j["lighting"]["sunDirection"] = {0, 0, 0};
       },
       "lighting.sunDirection"},
      {"unknown prop", [](nlohmann::json& j) { j["room"]["props"][1]["model"] = "cuckooClock"; },
       "room.props[1].model"},
      {"unknown entrance", [](nlohmann::json& j) { j["pieces"]["Decor"][2]["entrance"]["type"] = "spin"; },
       "pieces.Decor[2].entrance.type"},
      {"replaces no piece", [](nlohmann::json& j) { j["pieces"]["Furniture"][7]["replaces"] = {"Furniture42"}; },
       "pieces.Furniture[7].replaces"},
      {"sweep limits the wrong way round",
       [](nlohmann::json& j) {
         j["camera"]["sweep"]["minYaw"] = 200;
         j["camera"]["sweep"]["maxYaw"] = 170;
       },
       "camera.sweep.maxYaw"},
      {"no upgrade button", [](nlohmann::json& j) { j["interface"]["upgradeButtons"]["Decor"] = "_upgradeCanvas/x"; },
       "interface.upgradeButtons.Decor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh descriptor each time, so only the current case's fault can be the one reported.
    nlohmann::json json = Descriptor();
    c.spoil(json);
    try {
      // All cases share one world, so anything left by a failed build would still be there for the
      // next.
      content::HospitalBuilder::Build(world, JsonReader(json, "hospital.json"));
      ADD_FAILURE() << "built anyway";
    } catch (const ContentError& e) {
      // The file is the name handed to the reader above, not a path on disk.
      EXPECT_EQ(e.File(), "hospital.json");
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
    // The roots are counted after a step, so the world must also get through a frame following the
    // failed build.
    world.Step();
    EXPECT_TRUE(world.Roots().empty()) << "nothing is left in the world";
  }
}

}  // namespace

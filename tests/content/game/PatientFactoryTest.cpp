/*
 * Writes two patient files into a temporary assets folder, registers them as prefabs and checks
 * which file the error names, or that both prefabs exist when neither has a fault. The fixture
 * takes the shipped banana as the good patient, and the test spoils copies of it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/game/PatientFactory.h"
#include "content/operations/OperationBinders.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "tests/support/TempFolder.h"

namespace {

// The patients' stage checks run side by side at start-up: what stops start-up must still be the
// first fault in file order, and good files must all become templates.
class PatientFactoryTest : public ::testing::Test {
 protected:
  // The banana is opened by its full source path, because the resource root is about to point at
  // the temporary folder, which holds only what Write puts there.
  void SetUp() override {
    content::OperationBinders::RegisterAll();
    std::ifstream source(std::string(ORCHARD_SOURCE_DIR) + "/assets/fruits/Banana.json");
    banana = nlohmann::json::parse(source);
    std::filesystem::create_directories(folder / "fruits");
    engine::Resources::SetRoot(folder.String());
  }
  void TearDown() override {
    engine::Resources::SetRoot("");
    Orvanta::Fruit::ClearOperationTable();
  }

  void Write(const std::string& name, const nlohmann::json& patient) const {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is read; a file left by the previous case is overwritten.
    std::ofstream(folder / ("fruits/" + name + ".json")) << patient.dump();
  }

  const support::TempFolder folder{"patients"};
  nlohmann::json banana;
};

TEST_F(PatientFactoryTest, TheFirstFaultInFileOrderStopsStartUp) {
  nlohmann::json hairless = banana;  // its hair grows beside the patient
  hairless["stages"]["Shave"]["from"] = {10.0, 10.0};
  hairless["stages"]["Shave"]["to"] = {11.0, 11.0};
  nlohmann::json unknownStage = banana;
  unknownStage["operations"].push_back("Juggling");
  struct Case {
    const char* name;
    nlohmann::json first, second;
    const char* file;  // "": no fault
  };
  // The third case pairs a failed stage check in A with an unknown operation in B, and A must
  // still win although B fails for another reason.
  const std::vector<Case> cases = {
      {"both good", banana, banana, ""},
      {"two faults", hairless, hairless, "fruits/A.json"},
      {"a later file that cannot be read", hairless, unknownStage, "fruits/A.json"},
      {"only the later one", banana, hairless, "fruits/B.json"},
  };
  for (const Case& c : cases) {
    Write("A", c.first);
    Write("B", c.second);
    // A new world for each case, so a prefab from an earlier one cannot satisfy HasPrefab.
    engine::World world;
    try {
      content::PatientFactory::RegisterPrefabs(world);
      // Reached only when nothing was thrown, so it fails for the cases that name a file.
      EXPECT_STREQ(c.file, "") << c.name << ": no error";
      EXPECT_TRUE(world.HasPrefab("Fruits/A")) << c.name;
      EXPECT_TRUE(world.HasPrefab("Fruits/B")) << c.name;
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.File(), c.file) << c.name << ": " << e.what();
    }
  }
}

}  // namespace

/*
 * Checks that the stage order of a level does not reopen what an earlier stage closed. WorkOf
 * turns a stage name and a patient into two sets of place names, and UndoneStages walks the stages
 * in order, matching what each one works on against what those before it closed. One test feeds
 * hand-picked orders to that check, the other runs it over the levels in both groups. Patients are
 * read from the assets folder, so the fixture has to set the resource root first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/patients/PatientDescriptor.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"

namespace {

using content::PatientDescriptor;
using engine::JsonReader;

// Within a level no stage undoes what an earlier one did on the same place: nothing is sliced,
// stitched or sucked out of a cut that was stitched or covered before it, no skin is cleaned under
// a band-aid, no object taken out after one was set in place.
struct StageWork {
  std::set<std::string> works;   // places the stage opens or needs open
  std::set<std::string> closes;  // places the stage closes or covers
};

// Places are compared as plain strings, so a clash is only found when both stages spell the place
// alike; take cut names from here.
std::string CutPlace(int cut) { return "cut " + std::to_string(cut); }

std::set<std::string> AllCuts(const PatientDescriptor& patient) {
  std::set<std::string> places;
  for (size_t c = 0; c < patient.cuts.size(); ++c) places.insert(CutPlace(static_cast<int>(c)));
  return places;
}

// Two wounds on one cut give a single place, and a cut without a wound is left out.
std::set<std::string> WoundCuts(const PatientDescriptor& patient) {
  std::set<std::string> places;
  for (const PatientDescriptor::Wound& wound : patient.wounds) places.insert(CutPlace(wound.cut));
  return places;
}

// The stage's own data under "stages", when the patient file has it.
std::vector<JsonReader> StageArray(const PatientDescriptor& patient, const std::string& kind,
                                   const std::string& field) {
  if (!patient.stageData || !patient.stageData->Has(kind)) return {};
  return patient.stageData->Object(kind).OptionalArray(field);
}

// A kind without a branch here gets two empty sets and so can neither cause nor suffer a fault,
// like Shave and Cut in the Aubergine case.
StageWork WorkOf(const std::string& kind, const PatientDescriptor& patient) {
  if (kind == "Slice") return {AllCuts(patient), {}};
  // Stitching needs the cut open and then closes it, so a cut stitched twice counts as a fault
  // too.
  if (kind == "Stitch") return {WoundCuts(patient), WoundCuts(patient)};
  if (kind == "Vacuum") {
    std::set<std::string> cuts;
    for (const JsonReader& worm : StageArray(patient, "Vacuum", "worms")) cuts.insert(CutPlace(worm.Int("cut")));
    // Listed worms narrow the work to their own cuts; with no list, or an empty one, the stage is
    // taken to need all the cuts.
    return {cuts.empty() ? AllCuts(patient) : cuts, {}};
  }
  if (kind == "BandAid") {
    // The skin is covered even without stage data, so Clean after BandAid is a fault for any
    // patient.
    std::set<std::string> covered{"skin"};
    if (patient.stageData && patient.stageData->Has("BandAid")) {
      const JsonReader plaster = patient.stageData->Object("BandAid");
      if (plaster.Has("cut")) covered.insert(CutPlace(plaster.Int("cut")));
    }
    return {{}, covered};
  }
  if (kind == "Clean") return {{"skin"}, {}};
  if (kind == "RemoveObject") return {{"objects"}, {}};
  if (kind == "PlaceObject") return {{}, {"objects"}};
  return {};
}

// "Stitch then Slice on cut 0", for each later stage that works where an earlier one closed.
std::vector<std::string> UndoneStages(const PatientDescriptor& patient, const std::vector<std::string>& stages) {
  std::vector<std::string> faults;
  // A vector keeps the stages in playing order, and with it the order of the faults the test
  // compares.
  std::vector<std::pair<std::string, std::set<std::string>>> closedBefore;
  for (const std::string& stage : stages) {
    const StageWork work = WorkOf(stage, patient);
    for (const auto& [earlier, closed] : closedBefore)
      for (const std::string& place : work.works)
        if (closed.contains(place)) faults.push_back(earlier + " then " + stage + " on " + place);
    // Recorded only after the comparison, or a Stitch would clash with its own closed cuts.
    if (!work.closes.empty()) closedBefore.emplace_back(stage, work.closes);
  }
  return faults;
}

PatientDescriptor Patient(const std::string& name) {
  return PatientDescriptor::FromJson(engine::Resources::Read("Fruits/" + name));
}

class LevelStoryTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets"); }
  void TearDown() override { engine::Resources::SetRoot(""); }
};

TEST_F(LevelStoryTest, TheCheckNamesAStageThatUndoesAnEarlierOne) {
  struct Case {
    const char* patient;
    std::vector<std::string> stages;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"Apple", {"Slice", "Stitch"}, {}},
      {"Apple", {"Stitch", "Slice"}, {"Stitch then Slice on cut 0", "Stitch then Slice on cut 1"}},
      {"Apple", {"Slice", "Vacuum", "Stitch"}, {}},
      {"Apple", {"Stitch", "Vacuum"}, {"Stitch then Vacuum on cut 0", "Stitch then Vacuum on cut 1"}},
      {"Tomato", {"Slice", "RemoveObject", "Stitch", "BandAid"}, {}},
      {"Tomato", {"BandAid", "Slice"}, {"BandAid then Slice on cut 0"}},
      {"Banana", {"Slice", "BandAid", "Stitch"}, {"BandAid then Stitch on cut 0"}},
      {"Onion", {"Clean", "Slice", "PlaceObject", "Stitch"}, {}},
      {"Aubergine", {"Shave", "Cut", "BandAid"}, {}},
  };
  for (const Case& c : cases) {
    std::string name = c.patient;
    for (const std::string& stage : c.stages) name += " " + stage;
    EXPECT_EQ(UndoneStages(Patient(c.patient), c.stages), c.faults) << name;
  }
}

TEST_F(LevelStoryTest, NoShippedLevelUndoesAnEarlierStage) {
  // Counting the levels keeps the test from passing on an empty or half-read folder, where no
  // fault could turn up.
  int levels = 0;
  for (const char* group : {"A", "B"}) {
    for (const auto& [name, level] : engine::Resources::ReadAll(std::string("Levels/") + group)) {
      std::vector<std::string> stages;
      for (const JsonReader& stage : level.Array("stages")) stages.push_back(stage.AsString());
      const std::string patient = level.String("fruitName");
      for (const std::string& fault : UndoneStages(Patient(patient), stages))
        ADD_FAILURE() << group << "/" << name << " (" << patient << "): " << fault;
      ++levels;
    }
  }
  EXPECT_EQ(levels, 80) << "both groups keep their forty levels";
}

}  // namespace

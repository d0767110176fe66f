/*
 * Feeds small JSON snippets to the start-up checks of two binders, one table row per test. The
 * test wraps a row's text into a whole document, parses it and hands its "stages" object to an
 * otherwise default PatientDescriptor, so no patient file is read from disk. Both checks then run
 * in turn, and the row's field decides whether silence or a ContentError is expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/operations/AcnePopBinder.h"
#include "content/operations/CleanBinder.h"
#include "content/patients/PatientDescriptor.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"

namespace {

using content::PatientDescriptor;

// A patient file's "stages" that does not fit the pimple or the dirt is refused at start-up,
// naming the file and the field; one that fits passes.
struct CheckCase {
  const char* name;
  const char* stages;  // the patient file's "stages" object
  const char* field;   // the field named, empty when the data fits
};

class PimpleAndDirtDataTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PimpleAndDirtDataTest, BadStageDataNamesItsField) {
  const CheckCase& c = GetParam();
  PatientDescriptor patient;
  const engine::JsonReader file(nlohmann::json::parse(std::string(R"({"stages": )") + c.stages + "}"),
                                "fruits/Test.json");
  patient.stageData = std::make_shared<const engine::JsonReader>(file.Object("stages"));
  // Both checks see every row, so a row about the dirt reaches the Clean check only if the
  // pimple's check lets the same data through.
  auto check = [&] {
    content::AcnePopBinder::Check(patient, "fruits/Test.json");
    content::CleanBinder::Check(patient, "fruits/Test.json");
  };
  if (std::string(c.field).empty()) {
    EXPECT_NO_THROW(check());
    return;
  }
  try {
    check();
    // Reached only when neither check threw. An exception of another type is not caught here and
    // fails the test by itself.
    ADD_FAILURE() << "accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.File(), "fruits/Test.json");
    EXPECT_EQ(e.Field(), c.field) << e.what();
  }
}

const CheckCase CHECK_CASES[] = {
    {"NoStageData", R"({})", ""},
    {"BothFit",
     R"({"AcnePop": {"direction": [0, 1, -1]}, "Clean": {"spots": [{"direction": [0, 1, 0], "radius": 0.1}]}})", ""},
    {"PimpleWithoutDirection", R"({"AcnePop": {"direction": [0, 0, 0]}})", "stages.AcnePop.direction"},
    {"PimpleUnknownField", R"({"AcnePop": {"colour": [1, 0, 0]}})", "stages.AcnePop.colour"},
    {"PimpleOfNoSize", R"({"AcnePop": {"size": 0}})", "stages.AcnePop.size"},
    {"DirtWithoutSpots", R"({"Clean": {"spots": []}})", "stages.Clean.spots"},
    {"DirtUnderneath", R"({"Clean": {"spots": [{"direction": [0, -1, 0], "radius": 0.1}]}})",
     "stages.Clean.spots[0].direction"},
    {"DirtOfNoRadius", R"({"Clean": {"spots": [{"direction": [0, 1, 0], "radius": 0}]}})",
     "stages.Clean.spots[0].radius"},
    {"DirtTextureTooSmall", R"({"Clean": {"spots": [{"direction": [0, 1, 0], "radius": 0.1}], "texture": 8}})",
     "stages.Clean.texture"},
    {"ThresholdAboveOne", R"({"Clean": {"spots": [{"direction": [0, 1, 0], "radius": 0.1}], "threshold": 2}})",
     "stages.Clean.threshold"},
};
// GoogleTest builds test names from these strings, so each row's name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stages, PimpleAndDirtDataTest, ::testing::ValuesIn(CHECK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

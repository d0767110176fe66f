/*
 * Tests the check that lists levels, patients and stage kinds that cannot be played, each as a
 * line of subject, colon and reason. A small made-up assets folder pins the exact wording, and the
 * shipped assets are held against a list of known gaps. The operation table is static state: each
 * test fills it through RegisterAll and clears it again, and the resource root must be set before
 * the content is examined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/game/PlayabilityCheck.h"
#include "content/operations/OperationBinders.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/vocabulary/EOperationType.h"
#include "tests/support/TempFolder.h"

namespace {

using content::PlayabilityCheck;

// What each line is about: the text before its first colon ("level B/Level6 (Carambola)").
std::string Subject(const std::string& line) { return line.substr(0, line.find(':')); }

// Counting starts at 1, so the enum value 0 is not asked for an operation; the first kind without
// a binder settles the answer.
bool EveryKindIsBuilt() {
  for (int value = 1; value < Orvanta::OPERATION_TYPE_COUNT; ++value)
    if (!content::OperationBinders::Find(static_cast<Orvanta::EOperationType>(value))) return false;
  return true;
}

class PlayabilityCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { content::OperationBinders::RegisterAll(); }
  // Both the root and the operation table outlive the fixture, so they are reset here to keep one
  // test from shaping the next.
  void TearDown() override {
    engine::Resources::SetRoot("");
    Orvanta::Fruit::ClearOperationTable();
  }
};

// The smallest content that shows each fault: a patient file carrying a kind with no operation, a
// level naming a missing patient, one reaching a stage its patient does not carry, one that plays.
TEST_F(PlayabilityCheckTest, NamesEachUnplayableLevelAndPatientWithItsReason) {
  // Three levels are enough: A/Level1 plays, A/Level2 names a patient with no file, and B/Level1
  // asks the tomato for a stage it lacks. The tomato is a copy of the shipped file, so a change to
  // its stages there reaches this test as well.
  support::TempFolder root("playability");
  std::filesystem::create_directories(root / "fruits");
  for (const char* group : {"levels/A", "levels/B"}) std::filesystem::create_directories(root / group);
  std::ifstream tomato(std::string(ORCHARD_SOURCE_DIR) + "/assets/fruits/Tomato.json");
  std::ofstream(root / "fruits/Tomato.json") << tomato.rdbuf();
  std::ofstream(root / "levels/A/Level1.json") << R"({"fruitName": "Tomato", "stages": ["Slice"]})";
  std::ofstream(root / "levels/A/Level2.json") << R"({"fruitName": "Durian", "stages": ["Slice"]})";
  std::ofstream(root / "levels/B/Level1.json") << R"({"fruitName": "Tomato", "stages": ["Slice", "Cut"]})";
  engine::Resources::SetRoot(root.String());

  const std::vector<std::string> lines = PlayabilityCheck::UnplayableContent();
  // Compares whole lines, so the reason's wording is part of what is tested, not just the subject.
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("level A/Level2 (Durian): no patient template Fruits/Durian"));
  EXPECT_TRUE(has("level B/Level1 (Tomato): stage Cut cannot be played")) << "the tomato carries no scissors stage";
  // Looks at the subject alone, so the playable level may not be named for any reason at all.
  for (const std::string& line : lines) EXPECT_NE(Subject(line), "level A/Level1 (Tomato)") << line;

  // Report is checked through the log, where each line gains the prefix "Content check: "; the
  // captured text is still there to search after the capture stops.
  engine::Log::StartCapture();
  PlayabilityCheck::Report();
  engine::Log::StopCapture();
  EXPECT_TRUE(engine::Log::Contains("Content check: level A/Level2 (Durian): no patient template Fruits/Durian"));
}

// The shipped content that cannot be played yet, while stage kinds and patients are still being
// built. The check may only name what is listed here, so the list can only shrink; once every
// stage kind has its operation it must name nothing.
const std::set<std::string> STILL_UNPLAYABLE = {
    "stage kind BandAid",
    "stage kind Vacuum",
    "stage kind RemoveObject",
    "stage kind Clean",
    "stage kind Birth",
    "stage kind Shave",
    "stage kind Ultrasound",
    "stage kind PlaceObject",
    "stage kind Injection",
    "stage kind BigWorm",
    "stage kind AcnePop",
    "patient Apple",
    "patient Artichoke",
    "patient Aubergine",
    "patient Avocado",
    "patient Banana",
    "patient Carambola",
    "patient Citron",
    "patient Onion",
    "patient Orange",
    "patient Pepper",
    "patient Physalis",
    "patient Tomato",
    "patient Watermelon",
    "level A/Level6 (Tomato)",
    "level A/Level7 (Orange)",
    "level A/Level8 (Apple)",
    "level A/Level9 (Onion)",
    "level A/Level10 (Watermelon)",
    "level A/Level11 (Carambola)",
    "level A/Level12 (Banana)",
    "level A/Level13 (Pepper)",
    "level A/Level14 (Aubergine)",
    "level A/Level15 (Avocado)",
    "level A/Level16 (Citron)",
    "level A/Level17 (Physalis)",
    "level A/Level18 (Artichoke)",
    "level A/Level19 (Orange)",
    "level A/Level20 (Watermelon)",
    "level A/Level21 (Tomato)",
    "level A/Level22 (Pepper)",
    "level A/Level23 (Onion)",
    "level A/Level24 (Banana)",
    "level A/Level25 (Avocado)",
    "level A/Level26 (Aubergine)",
    "level A/Level27 (Apple)",
    "level A/Level28 (Tomato)",
    "level A/Level29 (Orange)",
    "level A/Level30 (Banana)",
    "level A/Level31 (Watermelon)",
    "level A/Level32 (Apple)",
    "level A/Level33 (Pepper)",
    "level A/Level34 (Onion)",
    "level A/Level35 (Carambola)",
    "level A/Level36 (Avocado)",
    "level A/Level37 (Aubergine)",
    "level A/Level38 (Citron)",
    "level A/Level39 (Physalis)",
    "level A/Level40 (Artichoke)",
    "level B/Level6 (Carambola)",
    "level B/Level7 (Orange)",
    "level B/Level8 (Citron)",
    "level B/Level9 (Orange)",
    "level B/Level10 (Physalis)",
    "level B/Level11 (Artichoke)",
    "level B/Level12 (Watermelon)",
    "level B/Level13 (Apple)",
    "level B/Level14 (Onion)",
    "level B/Level15 (Pepper)",
    "level B/Level16 (Banana)",
    "level B/Level17 (Aubergine)",
    "level B/Level18 (Avocado)",
    "level B/Level19 (Tomato)",
    "level B/Level20 (Apple)",
    "level B/Level21 (Pepper)",
    "level B/Level22 (Watermelon)",
    "level B/Level23 (Onion)",
    "level B/Level24 (Banana)",
    "level B/Level25 (Avocado)",
    "level B/Level26 (Aubergine)",
    "level B/Level27 (Carambola)",
    "level B/Level28 (Tomato)",
    "level B/Level29 (Citron)",
    "level B/Level30 (Physalis)",
    "level B/Level31 (Artichoke)",
    "level B/Level32 (Orange)",
    "level B/Level33 (Apple)",
    "level B/Level34 (Watermelon)",
    "level B/Level35 (Pepper)",
    "level B/Level36 (Onion)",
    "level B/Level37 (Banana)",
    "level B/Level40 (Avocado)",
};

TEST_F(PlayabilityCheckTest, TheShippedContentHasNoUnplayablePartBeyondThoseStillBeingBuilt) {
  engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
  const std::vector<std::string> lines = PlayabilityCheck::UnplayableContent();
  // This works one way only: a listed subject that is no longer named passes, while one missing
  // from the list, such as a line about B/Level38, fails. The subject of a level includes its
  // patient, so a listed level that is given another patient counts as new if it still cannot be
  // played.
  for (const std::string& line : lines)
    EXPECT_TRUE(STILL_UNPLAYABLE.contains(Subject(line))) << "newly unplayable: " << line;
  // From the moment the last kind has its operation the list above no longer excuses anything.
  // Calling front() in the message does no harm on an empty list, since the message is only built
  // when the expectation fails.
  if (EveryKindIsBuilt()) {
    EXPECT_TRUE(lines.empty()) << "every stage kind is built, yet " << lines.front();
  }
  // The two sides must agree in both directions: a kind without a binder has to be named in
  // exactly these words, and a kind with one must not be. This also catches a check that stays
  // silent, which the loop over the lines cannot notice.
  for (int value = 1; value < Orvanta::OPERATION_TYPE_COUNT; ++value) {
    const auto kind = static_cast<Orvanta::EOperationType>(value);
    const std::string line = "stage kind " + Orvanta::ToString(kind) + ": no operation is built for it yet";
    EXPECT_EQ(std::find(lines.begin(), lines.end(), line) != lines.end(), !content::OperationBinders::Find(kind));
  }
}

TEST_F(PlayabilityCheckTest, TheScissorsLevelsOfTheShippedContentNeverStopForTheirScissorsStage) {
  engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
  for (const std::string& line : PlayabilityCheck::UnplayableContent()) {
    // Fails if Cut itself is reported as a kind without an operation, which would stop all the
    // levels that use it.
    EXPECT_EQ(line.find("stage kind Cut"), std::string::npos) << line;
    // Levels may still be named here for their other stages, so only the mention of Cut is
    // refused. Lines about patients are passed over.
    if (line.starts_with("level")) {
      EXPECT_EQ(line.find("Cut"), std::string::npos) << line;
    }
  }
}

}  // namespace

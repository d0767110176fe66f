/*
 * Checks how a level definition in JSON becomes a Level and how a faulty one is refused. The tests
 * go through one helper that parses a literal and hands it to Level::Read under a fixed path and
 * name. Two tests compare the fields of accepted levels. The last walks a table of faulty texts
 * and compares the whole message of the ContentError each one raises, so a change of wording fails
 * here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "game/level/Level.h"

using namespace Orvanta;

namespace {

// The path and the name are fixed, so Level.file, Level.name and the start of each expected
// message can be written out in full.
Level Read(const std::string& text) {
  return Level::Read(engine::JsonReader(nlohmann::json::parse(text), "Levels/A/Level3.json"), "Level3");
}

TEST(LevelTest, ReadsTheFourFields) {
  const Level level = Read(R"({"fruitName": "Tomato", "stages": ["RemoveObject", "Stitch", "BandAid"], "isVIP": true,
                              "completeRewards": [{"levelEndItem": "Coton", "openPercent": 100}]})");
  EXPECT_EQ(level.name, "Level3");
  EXPECT_EQ(level.file, "Levels/A/Level3.json");
  EXPECT_EQ(level.fruitName, "Tomato");
  EXPECT_EQ(level.stages, (std::vector<EOperationType>{EOperationType::RemoveObject, EOperationType::Stitch,
                                                       EOperationType::BandAid}));
  EXPECT_TRUE(level.isVIP);
  // The reward's percent goes in as the integer 100 and comes back as the float 100.0f.
  EXPECT_EQ(level.completeRewards, (std::vector<LevelCompleteReward>{{EItem::Coton, 100.0f}}));
}

TEST(LevelTest, VipAndRewardsMayBeLeftOut) {
  const Level level = Read(R"({"fruitName": "Apple", "stages": ["Stitch"]})");
  EXPECT_FALSE(level.isVIP);
  EXPECT_TRUE(level.completeRewards.empty());
}

TEST(LevelTest, ContentFaultsNameTheFileAndTheField) {
  struct Case {
    const char* json;
    // A std::string rather than a char pointer, because several messages are joined with PLAYABLE
    // when the table is built.
    std::string error;
  };
  // Waiting is no stage a level can hold: no operation plays it.
  const std::string PLAYABLE =
      "expected one of Stitch, BandAid, Vacuum, Slice, RemoveObject, Clean, Birth, Shave, Cut, Ultrasound, "
      "PlaceObject, Injection, BigWorm, AcnePop";
  // Faults inside a list are named by a zero-based index: in ["Slice", "Slise"] the first entry is
  // accepted and the message points at stages[1]. Field names are case-sensitive, so isVip is
  // reported as unknown while isVIP is read.
  const Case cases[] = {
      {R"({"stages": ["Slice"]})", "Levels/A/Level3.json: field 'fruitName': missing"},
      {R"({"fruitName": "", "stages": ["Slice"]})",
       "Levels/A/Level3.json: field 'fruitName': expected the name of a patient"},
      {R"({"fruitName": "Apple"})", "Levels/A/Level3.json: field 'stages': missing"},
      {R"({"fruitName": "Apple", "stages": []})", "Levels/A/Level3.json: field 'stages': expected at least one stage"},
      {R"({"fruitName": "Apple", "stages": ["Slice", "Slise"]})",
       "Levels/A/Level3.json: field 'stages[1]': " + PLAYABLE},
      {R"({"fruitName": "Apple", "stages": [4]})", "Levels/A/Level3.json: field 'stages[0]': " + PLAYABLE},
      {R"({"fruitName": "Apple", "stages": ["Waiting"]})", "Levels/A/Level3.json: field 'stages[0]': " + PLAYABLE},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "isVip": true})",
       "Levels/A/Level3.json: field 'isVip': unknown field"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "isVIP": "yes"})",
       "Levels/A/Level3.json: field 'isVIP': expected true or false"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Knife", "openPercent": 50}]})",
       "Levels/A/Level3.json: field 'completeRewards[0].levelEndItem': expected one of None, Scalpel, Scissors, "
       "Tweezers, Ultrasound, Coton, Syringe, Vacuum, BandAid, Shaver, AcneHand"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Scalpel", "openPercent": 150}]})",
       "Levels/A/Level3.json: field 'completeRewards[0].openPercent': expected a number from 0 to 100"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Scalpel"}]})",
       "Levels/A/Level3.json: field 'completeRewards[0].openPercent': missing"},
      {R"(["Slice"])", "Levels/A/Level3.json: expected an object"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.json);
      // A non-fatal failure, so the remaining cases still run when one text is wrongly accepted.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const engine::ContentError& e) {
      // One side is a std::string, so this compares the characters and not the pointers. The JSON
      // is printed to tell which case failed.
      EXPECT_EQ(e.what(), c.error) << c.json;
    }
  }
}

}  // namespace

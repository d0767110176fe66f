#include <gtest/gtest.h>

#include <string>

#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "game/level/Level.h"

using namespace Orvanta;

namespace {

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
    const char* error;
  };
  const Case cases[] = {
      {R"({"stages": ["Slice"]})", "Levels/A/Level3.json: fruitName: missing"},
      {R"({"fruitName": "", "stages": ["Slice"]})", "Levels/A/Level3.json: fruitName: must name a patient"},
      {R"({"fruitName": "Apple"})", "Levels/A/Level3.json: stages: missing"},
      {R"({"fruitName": "Apple", "stages": []})", "Levels/A/Level3.json: stages: needs at least one stage"},
      {R"({"fruitName": "Apple", "stages": ["Slice", "Slise"]})",
       "Levels/A/Level3.json: stages[1]: unknown stage kind \"Slise\""},
      {R"({"fruitName": "Apple", "stages": [4]})", "Levels/A/Level3.json: stages[0]: expected a string"},
      {R"({"fruitName": "Apple", "stages": ["Waiting"]})",
       "Levels/A/Level3.json: stages[0]: Waiting is not a playable stage"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "isVip": true})", "Levels/A/Level3.json: isVip: unknown field"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "isVIP": "yes"})",
       "Levels/A/Level3.json: isVIP: expected true or false"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Knife", "openPercent": 50}]})",
       "Levels/A/Level3.json: completeRewards[0].levelEndItem: unknown tool \"Knife\""},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Scalpel", "openPercent": 150}]})",
       "Levels/A/Level3.json: completeRewards[0].openPercent: must lie between 0 and 100"},
      {R"({"fruitName": "Apple", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Scalpel"}]})",
       "Levels/A/Level3.json: completeRewards[0].openPercent: missing"},
      {R"(["Slice"])", "Levels/A/Level3.json: expected an object"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.json);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.json;
    }
  }
}

}  // namespace

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tests/game/ui/UiWorld.h"

namespace {

using Orvanta::EOperationType;
using State = Orvanta::LevelManager::EState;

// A level that cannot be played (its patient is missing, or it reaches a stage its patient has no
// operation for) is refused where it stops: the menu says so, offers the way back to the
// hospital, and the next press of play brings the next patient. The test patients play Slice and
// Stitch only.
struct RefusalCase {
  const char* name;
  const char* patient;
  std::vector<EOperationType> stages;
  int stagesPlayed;  // before the refusal
  const char* why;
};

const RefusalCase REFUSAL_CASES[] = {
    {"MissingPatient", "Durian", {EOperationType::Slice}, 0, "no patient template Fruits/Durian"},
    {"FirstStageNotBuilt",
     "TestBerry",
     {EOperationType::Vacuum},
     0,
     "Fruit: TestBerry has no operation for stage Vacuum"},
    {"LaterStageNotBuilt",
     "TestBerry",
     {EOperationType::Slice, EOperationType::Cut},
     1,
     "Fruit: TestBerry has no operation for stage Cut"},
};

class LevelRefusalTest : public UiWorld, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  // The refused level first, then a level that plays.
  void BuildLevels() {
    const RefusalCase& c = GetParam();
    auto refused = MakeLevel("Level1", c.stages);
    refused->fruitName = c.patient;
    refused->file = "levels/A/Level1.json";
    BuildScene({refused, MakeLevel("Level2", {EOperationType::Slice})}, 0, INGAME);
  }
  // Loads the refused level and plays it as far as it goes.
  void PlayUntilRefused() {
    manager->LoadLevel();
    Step();
    const RefusalCase& c = GetParam();
    if (manager->GetLevelState() == State::Refused) return;
    Tap(*ingameScreen, "normalMenu/startButton");
    for (int i = 0; i < c.stagesPlayed; ++i) {
      PlayStage();
      StepSeconds(1.5f);  // the next stage begins a second after a completion
    }
  }
};

TEST_P(LevelRefusalTest, IsRefusedWhereItStopsWithItsReasonLogged) {
  BuildLevels();
  PlayUntilRefused();
  EXPECT_EQ(manager->GetLevelState(), State::Refused);
  EXPECT_NE(manager->GetRefusal().find(GetParam().why), std::string::npos) << manager->GetRefusal();
  EXPECT_TRUE(engine::Log::Contains("LevelManager: level 1 (levels/A/Level1.json) cannot be played: "));
  EXPECT_TRUE(engine::Log::Contains(GetParam().why));
}

TEST_P(LevelRefusalTest, OffersOnlyTheWayBackToTheHospital) {
  BuildLevels();
  PlayUntilRefused();
  StepSeconds(1.0f);
  ASSERT_TRUE(ingameScreen->ActiveSelf());
  EXPECT_TRUE(Shown(*ingameScreen, "refusedPanel"));
  EXPECT_TRUE(Shown(*ingameScreen, "refusedPanel/refusedBackButton"));
  EXPECT_TRUE(Shown(*ingameScreen, "homeTab/backToMetaGameButton"));
  EXPECT_FALSE(Shown(*ingameScreen, "normalMenu/startButton")) << "a refused level cannot be started";

  Tap(*ingameScreen, "refusedPanel/refusedBackButton");
  EXPECT_EQ(metaGameLoads, 1);
  EXPECT_FALSE(ingameScreen->ActiveSelf());
}

TEST_P(LevelRefusalTest, TheNextPressOfPlayBringsTheNextPatient) {
  BuildLevels();
  PlayUntilRefused();
  StepSeconds(1.0f);
  Tap(*ingameScreen, "refusedPanel/refusedBackButton");
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("LastPlayedLevel", 0), 1);

  manager->LoadLevel();
  Step();
  EXPECT_EQ(manager->GetLevelState(), State::Ready);
  EXPECT_EQ(LevelNumberText(), "LEVEL 2");
  EXPECT_FALSE(Shown(*ingameScreen, "refusedPanel"));
  EXPECT_TRUE(Shown(*ingameScreen, "normalMenu/startButton"));
  ASSERT_NE(manager->GetCurrentFruit(), nullptr);
  EXPECT_EQ(manager->GetRefusal(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRefusalTest, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace

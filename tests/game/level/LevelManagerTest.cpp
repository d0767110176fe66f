/*
 * Checks which levels the level manager lists, how the saved index picks one, when patients come
 * and go, and what a finished level pays. Building the manager settles the A/B group, the level
 * list and the index, so a test sets these up first, and tests with several cases call NewWorld
 * for each. Levels come from the test data or from folders written to disk for one test. Results
 * are read from the getters, the stored index and handlers on the static events, which the manager
 * empties when it is destroyed.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/resources/ContentError.h"
#include "game/level/Operation.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;

namespace {

class LevelManagerTest : public LevelWorld {
 protected:
  // Keeps the manager's own order, so comparing the result also checks the sorting.
  static std::vector<std::string> Names(const LevelManager& manager) {
    std::vector<std::string> names;
    for (const auto& level : manager.levels) names.push_back(level->name);
    return names;
  }

  // A level folder of `count` one-stage levels (index 2 is a VIP level) under a root of its own.
  void UseGeneratedLevels(int count) {
    const std::filesystem::path root = dataDir / "generated";
    // Files from an earlier, larger count would otherwise stay in the list: after 37 levels, a
    // request for 2 would still find Level3 to Level37.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "levels" / "A");
    for (int n = 1; n <= count; ++n) {
      std::ofstream file(root / "levels" / "A" / ("Level" + std::to_string(n) + ".json"));
      // File numbers count from 1 and indices from 0, so the third file is index 2.
      file << R"({"fruitName": "TestBerry", "stages": ["Slice"], "isVIP": )" << (n == 3 ? "true" : "false") << "}";
    }
    // Has to happen before the manager is built, because that is when the folder is listed.
    engine::Resources::SetRoot(root.string());
  }

  int loads = 0;
  void CountLoads() {
    LevelManager::OnLevelLoadedEvent.Add([this](const Level&, int, bool) { ++loads; });
  }
};

TEST_F(LevelManagerTest, TheLevelGroupComesFromTheAbTest) {
  struct Case {
    const char* group;
    const char* levelGroup;
    std::vector<std::string> levels;
  };
  const Case cases[] = {
      {"0", "A", {"Level1", "Level2"}},
      {"1", "B", {"Vip1", "Level2"}},  // sorted by number, not by name
      {"2", "B", {"Vip1", "Level2"}},
      {"", "A", {"Level1", "Level2"}},  // a service that does not know the test
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    // The group is asked for while the manager is being built, so each case needs a new world and
    // its group set before BuildManager.
    NewWorld();
    analytics.groups["level_ab_test"] = c.group;
    LevelManager& manager = BuildManager();
    EXPECT_EQ(manager.levelGroup, c.levelGroup);
    EXPECT_EQ(Names(manager), c.levels);
  }
}

TEST_F(LevelManagerTest, CreationCapsTheFrameRateSwitchesMultiTouchOffAndLoadsNoLevel) {
  bool adsInitialised = false;
  // Added before the manager exists, because the event is raised while it is being created and a
  // later handler would miss it.
  LevelManager::OnAdsInitialize.Add([&] { adsInitialised = true; });
  LevelManager& manager = BuildManager();
  EXPECT_EQ(LevelManager::instance.Get(), &manager);
  EXPECT_EQ(world->Service<engine::Application>().TargetFrameRate(), 300);
  EXPECT_FALSE(world->input.multiTouchEnabled);
  EXPECT_TRUE(adsInitialised);
  EXPECT_EQ(manager.GetCurrentFruit(), nullptr);
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::None);
}

TEST_F(LevelManagerTest, ASecondManagerRemovesItselfAndLeavesTheFirstInCharge) {
  LevelManager& first = BuildManager();
  world->CreateObject("Another").AddComponent<LevelManager>();
  // The second manager is gone once a frame has passed.
  Step();
  EXPECT_EQ(LevelManager::instance.Get(), &first);
  EXPECT_EQ(world->FindObjectsOfType<LevelManager>().size(), 1u);
  // Destroying the manager in charge empties the events, so a count of 1 shows that the second one
  // went without doing that and without leaving a handler of its own.
  EXPECT_EQ(LevelManager::OnLevelLoadedEvent.HandlerCount(), 1u);
}

// The events are static and outlive the world. Handlers such as the two here capture locals by
// reference, so any left behind could later be called on variables that no longer exist.
TEST_F(LevelManagerTest, DestroyingTheManagerClearsTheInstanceAndTheStaticEvents) {
  LevelManager& manager = BuildManager();
  int calls = 0;
  LevelManager::OnOperationStart.Add([&calls](EOperationType) { ++calls; });
  Fruit::OnStageSuccessCue.Add([&calls] { ++calls; });
  // Destroys at once, so the checks below need no frame in between.
  world->DestroyImmediate(manager.gameObject);
  EXPECT_FALSE(LevelManager::instance);
  EXPECT_TRUE(LevelManager::OnOperationStart.Empty());
  EXPECT_TRUE(LevelManager::OnLevelLoadedEvent.Empty());
  EXPECT_TRUE(Fruit::OnStageSuccessCue.Empty());

  NewWorld();
  LevelManager& next = BuildManager();
  EXPECT_EQ(LevelManager::instance.Get(), &next) << "a world built afterwards gets a manager of its own";
}

// The index wraps over the list for choosing the level but is kept whole everywhere else: saved 5
// with two levels plays 5 % 2 = 1, Level2, while the event still says 5 and the first stage's id
// is 6001.
TEST_F(LevelManagerTest, TheSavedIndexIsRestoredAndWrapsOverTheList) {
  struct Case {
    int saved;
    const char* level;
    const char* firstStageId;
  };
  const Case cases[] = {
      {0, "Level1", "1001"},
      {1, "Level2", "2001"},
      {2, "Level1", "3001"},  // N levels: index N plays the first again, shown as level N + 1
      {5, "Level2", "6001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    NewWorld();
    SavedLevel(c.saved);
    LevelManager& manager = BuildManager();
    std::vector<std::string> loaded;
    LevelManager::OnLevelLoadedEvent.Add(
        [&](const Level& level, int number, bool) { loaded.push_back(level.name + " " + std::to_string(number)); });
    // Lines written while the manager was built are dropped, so front() is the first one that
    // LoadLevel causes.
    journal.clear();
    manager.LoadLevel();
    EXPECT_EQ(manager.GetLevelId(), c.saved);
    EXPECT_EQ(loaded, (std::vector<std::string>{std::string(c.level) + " " + std::to_string(c.saved)}));
    EXPECT_EQ(journal.front(), std::string("level_started ") + c.firstStageId);
  }
}

TEST_F(LevelManagerTest, LoadingSpawnsThePatientOfTheLevelOnTheSpawnPoint) {
  SavedLevel(1);
  LevelManager& manager = BuildManager();
  manager.LoadLevel();
  Fruit* fruit = manager.GetCurrentFruit();
  ASSERT_NE(fruit, nullptr);
  EXPECT_EQ(fruit->gameObject.name, "TestPlum");
  EXPECT_TRUE(fruit->gameObject.ActiveInHierarchy());
  const engine::Vec3 at = fruit->transform.Position();
  EXPECT_NEAR(at.x, 1.0f, 1e-5f);
  EXPECT_NEAR(at.y, 0.5f, 1e-5f);  // the patient's own offset
  EXPECT_NEAR(at.z, 2.0f, 1e-5f);
  EXPECT_EQ(fruit->GetOperationTypes(), (std::vector<EOperationType>{EOperationType::Slice, EOperationType::Stitch}));
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::Ready);
  EXPECT_FALSE(manager.isVIPLevelPlaying);
}

TEST_F(LevelManagerTest, LoadingTheNextLevelDestroysThePreviousPatient) {
  LevelManager& manager = BuildManager();
  manager.LoadLevel();
  // A Ref turns false when its object is destroyed, which a plain pointer could not show.
  const engine::Ref<Fruit> previous = manager.GetCurrentFruit();
  // Advances the index and loads the next level in one call, so the old patient is already hidden
  // when it returns.
  manager.SkipLevel();
  ASSERT_TRUE(previous);
  EXPECT_FALSE(previous->gameObject.ActiveSelf()) << "hidden at once";
  Step();
  EXPECT_FALSE(previous) << "destroyed by the end of the frame";
  ASSERT_NE(manager.GetCurrentFruit(), nullptr);
  EXPECT_EQ(manager.GetCurrentFruit()->gameObject.name, "TestPlum");
}

// A level that is loaded but not started counts as waiting. Loading it again keeps the patient and
// its prepared operation, yet raises the loaded event a second time, so listeners hear of it
// twice.
TEST_F(LevelManagerTest, LoadingTheWaitingLevelAgainKeepsItsPatient) {
  LevelManager& manager = BuildManager();
  std::vector<std::string> loaded;
  LevelManager::OnLevelLoadedEvent.Add([&](const Level& level, int number, bool isVIP) {
    loaded.push_back(level.name + " " + std::to_string(number) + " " + std::to_string(isVIP));
  });
  manager.LoadLevel();
  Fruit* fruit = manager.GetCurrentFruit();
  LevelManager::OnMetaGameLoaded.Raise();  // back to the hospital before starting
  manager.LoadLevel();
  Step();
  EXPECT_EQ(manager.GetCurrentFruit(), fruit);
  EXPECT_TRUE(fruit->GetCurrentOperation()->IsPrepared());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Level1 0 0", "Level1 0 0"}));
}

// In a list of one, index 1 wraps to the same level as index 0. The manager must not take the
// finished level for a waiting one, since its patient has already been played.
TEST_F(LevelManagerTest, AFinishedLevelOfAOneLevelListIsBuiltAfresh) {
  UseGeneratedLevels(1);
  LevelManager& manager = BuildManager();
  manager.LoadLevel();
  manager.StartLevel();
  Tap();
  ASSERT_EQ(manager.GetLevelId(), 1);
  const engine::Ref<Fruit> finished = manager.GetCurrentFruit();

  manager.LoadLevel();
  Step();
  EXPECT_FALSE(finished);
  ASSERT_NE(manager.GetCurrentFruit(), nullptr);
  EXPECT_TRUE(manager.GetCurrentFruit()->GetCurrentOperation()->IsPrepared()) << "the level can be played again";
}

TEST_F(LevelManagerTest, CompletingTwiceAdvancesTheLevelOnce) {
  LevelManager& manager = BuildManager();
  manager.LoadLevel();
  manager.StartLevel();
  // Completes the level directly, without playing its stage. The second call finds the level
  // already ended and must change neither the index nor the stored value.
  manager.LevelComplete();
  manager.LevelComplete();
  EXPECT_EQ(manager.GetLevelId(), 1);
  EXPECT_EQ(StoredLevel(), 1);
}

TEST_F(LevelManagerTest, SkippingMovesOnWithoutACompletionOrCoins) {
  analytics.groups["level_ab_test"] = "1";  // group B starts with a VIP level
  LevelManager& manager = BuildManager();
  int completions = 0;
  LevelManager::OnLevelCompleteEvent.Add([&](int, const std::vector<LevelCompleteReward>&) { ++completions; });
  manager.LoadLevel();
  ASSERT_TRUE(manager.isVIPLevelPlaying);
  // Moves to index 1, stores it and loads Level2 straight away, so the state is Ready again
  // although no completion event was raised.
  manager.SkipLevel();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(manager.GetLevelId(), 1);
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_EQ(manager.GetCurrentLevel()->name, "Level2");
  EXPECT_FALSE(manager.isVIPLevelPlaying);
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::Ready);
}

TEST_F(LevelManagerTest, LateLevelsAndTheOldSkinGroupHandOutNoRewards) {
  struct Case {
    int levelNumber;
    const char* newToolSkin;
    bool ownRewards;
    bool asksForGroup;
  };
  // The cases sit on either side of two limits. At 26 rewards are still handed out, while at 27
  // there are none and the group is not even asked for. Below that, group "0" gets its rewards at
  // 11 but no longer at 12.
  const Case cases[] = {
      {26, "1", true, true},  {27, "1", false, false}, {11, "0", true, true},
      {12, "0", false, true}, {12, "1", true, true},   {40, "0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelNumber);
    NewWorld();
    analytics.groups["new_tool_skin"] = c.newToolSkin;
    // Cleared so that the count at the end covers this case alone.
    analytics.groupQueries.clear();
    SavedLevel(c.levelNumber);
    LevelManager& manager = BuildManager();
    std::vector<LevelCompleteReward> handedOut;
    // No case uses -1, so an event that never comes makes the comparison below fail.
    int finished = -1;
    LevelManager::OnLevelCompleteEvent.Add([&](int number, const std::vector<LevelCompleteReward>& rewards) {
      finished = number;
      handedOut = rewards;
    });
    manager.LoadLevel();
    manager.LevelComplete();
    EXPECT_EQ(finished, c.levelNumber) << "the index of the finished level";
    // Having no rewards is told by one entry of EItem::None with amount 0, not by an empty list.
    const std::vector<LevelCompleteReward> none{{EItem::None, 0.0f}};
    // LevelComplete has moved the index on, but the current level is still the finished one, so
    // its own rewards can be read here.
    EXPECT_EQ(handedOut, c.ownRewards ? manager.GetCurrentLevel()->completeRewards : none);
    EXPECT_EQ(analytics.groupQueries["new_tool_skin"], c.asksForGroup ? 1 : 0);
  }
}

// Every fifth level pays a large sum, more than the four before it and the one after. Ordinary
// levels, and large ones, each pay at least what the one before them paid, never more than a level
// past the table pays; the table's last ones pay just that.
TEST_F(LevelManagerTest, TheCoinTableFollowsItsRules) {
  constexpr int TABLE_LEVELS = 36;
  constexpr int PAST_THE_TABLE = 1000, VIP_PAST_THE_TABLE = 3000;
  const LevelManager& manager = BuildManager();
  std::vector<int> ordinary, large;
  for (int i = 0; i < TABLE_LEVELS; ++i) {
    SCOPED_TRACE("level index " + std::to_string(i));
    const int coins = manager.GetLevelMoney(i);
    // Picks indices 4, 9, 14 and so on up to 34.
    const bool isLarge = i % 5 == 4;
    if (isLarge) {
      for (int before = i - 4; before < i; ++before) EXPECT_GT(coins, manager.GetLevelMoney(before));
      // The largest i here is 34, so i + 1 is at most 35 and still inside the table.
      EXPECT_GT(coins, manager.GetLevelMoney(i + 1));
    }
    // Large and ordinary levels keep separate lists, so each amount is compared with the last one
    // of its own kind and not with its neighbour.
    std::vector<int>& sameKind = isLarge ? large : ordinary;
    if (!sameKind.empty()) {
      EXPECT_GE(coins, sameKind.back());
    }
    EXPECT_LE(coins, isLarge ? VIP_PAST_THE_TABLE : PAST_THE_TABLE);
    sameKind.push_back(coins);
  }
  EXPECT_EQ(ordinary.back(), PAST_THE_TABLE);
  EXPECT_EQ(large.back(), VIP_PAST_THE_TABLE);
  // Index 35 is an ordinary level, since 35 % 5 is 0, so every index past the table pays the
  // ordinary amount of 1000.
  const int last = manager.GetLevelMoney(TABLE_LEVELS - 1);
  EXPECT_EQ(manager.GetLevelMoney(TABLE_LEVELS), last) << "past the table: its last entry";
  EXPECT_EQ(manager.GetLevelMoney(500), last);
  // Nothing has been saved, so the level to play is index 0 and both calls have to agree.
  EXPECT_EQ(manager.GetLevelMoney(-1), manager.GetLevelMoney(0)) << "-1 is the level to play";
}

TEST_F(LevelManagerTest, TheCoinsOfALevelFollowTheTableWhileTheListHasTheLevel) {
  struct Case {
    int levels;
    int levelNumber;
    bool isAfterLevel;
    int coins;
  };
  // With isAfterLevel the amount is that of the level before the index: index 1 pays 50 for index
  // 0 when true and 65 for itself when false. An index equal to the number of levels is already
  // beyond the list, so with 2 levels index 2 pays 1000, whereas with 37 levels it pays its 75
  // from the table.
  const Case cases[] = {
      {2, 0, false, 50},     {2, 1, false, 65},
      {2, 1, true, 50},      {2, 2, false, 1000},  // the list has 2 levels: beyond it the flat amount
      {37, 36, true, 1000},                        // after level index 35
      {37, 36, false, 1000},                       // index 36: past the table
      {37, 2, false, 75},    {37, 3, true, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels, index " + std::to_string(c.levelNumber));
    NewWorld();
    UseGeneratedLevels(c.levels);
    SavedLevel(c.levelNumber);
    const LevelManager& manager = BuildManager();
    // A bool picks a different overload from an int: true asks for the level just finished, while
    // the number 1 would ask for level index 1.
    EXPECT_EQ(manager.GetLevelMoney(c.isAfterLevel), c.coins);
  }
}

// Inside the list a VIP level pays what the table says, 75 at index 2. The VIP flag counts once
// the index has moved beyond the list, and it stays set after the level is finished.
TEST_F(LevelManagerTest, AVipLevelBeyondTheTablePaysTheVipAmountUntilTheNextLevelLoads) {
  UseGeneratedLevels(3);  // index 2 is the VIP level
  SavedLevel(2);
  LevelManager& manager = BuildManager();
  manager.LoadLevel();
  ASSERT_TRUE(manager.isVIPLevelPlaying);
  EXPECT_EQ(manager.GetLevelMoney(false), 75);
  manager.StartLevel();
  Tap();
  ASSERT_EQ(manager.GetLevelId(), 3);
  EXPECT_EQ(manager.GetLevelMoney(true), 75);
  EXPECT_EQ(manager.GetLevelMoney(false), 3000) << "index 3 is beyond the 3 levels; the finished level was VIP";
  // Index 3 wraps to index 0, an ordinary level, which drops the VIP flag, so the amount falls
  // from 3000 to 1000.
  manager.LoadLevel();
  EXPECT_EQ(manager.GetLevelMoney(false), 1000);
}

// A saved -3 becomes index 0. Looking one level back from there would give -1, and that too pays
// the first entry, 50.
TEST_F(LevelManagerTest, NegativeIndicesNeverReachOutsideTheTables) {
  SavedLevel(-3);
  LevelManager& manager = BuildManager();
  EXPECT_EQ(manager.GetLevelId(), 0) << "a negative saved index plays the first level";
  EXPECT_EQ(manager.GetLevelMoney(true), 50) << "before any level is finished";
  EXPECT_EQ(manager.GetLevelMoney(-5), 50);
  manager.LoadLevel();
  EXPECT_EQ(manager.GetCurrentLevel()->name, "Level1");
}

// The id is the index plus one, times a thousand, plus the stage plus one: index 3 and stage 2
// give 4000 + 3 = 4003.
TEST_F(LevelManagerTest, TheAnalyticsLevelIdCountsLevelsByThousandsAndStagesByOne) {
  struct Case {
    int levelNumber;
    int stage;
    const char* id;
  };
  const Case cases[] = {{0, 0, "1001"}, {3, 2, "4003"}, {0, 1, "1002"}, {39, 0, "40001"}};
  for (const Case& c : cases) {
    NewWorld();
    SavedLevel(c.levelNumber);
    EXPECT_EQ(BuildManager().GetLevelIdForAnalytics(c.stage), c.id);
  }
}

TEST_F(LevelManagerTest, AnEmptyLevelFolderStopsStartUpNamingTheFolder) {
  const std::filesystem::path root = dataDir / "empty";
  std::filesystem::create_directories(root / "levels" / "A");
  engine::Resources::SetRoot(root.string());
  // Caught by hand and not with EXPECT_THROW, so that the text of the error can be compared as
  // well.
  try {
    BuildManager();
    ADD_FAILURE() << "an empty level folder was accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "Levels/A: holds no level");
  }
}

// Unlike an empty folder, a level whose patient has no template throws nothing: LoadLevel returns
// with the state Refused and no patient, and the reason can be had from GetRefusal and the log.
TEST_F(LevelManagerTest, AMissingPatientTemplateRefusesTheLevelNamingTheFileAndItsField) {
  const std::filesystem::path root = dataDir / "missing";
  std::filesystem::create_directories(root / "levels" / "A");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the manager reads it.
  std::ofstream(root / "levels" / "A" / "Level1.json") << R"({"fruitName": "Durian", "stages": ["Slice"]})";
  engine::Resources::SetRoot(root.string());
  LevelManager& manager = BuildManager();
  manager.LoadLevel();
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::Refused);
  EXPECT_EQ(manager.GetCurrentFruit(), nullptr);
  EXPECT_EQ(manager.GetRefusal(), "levels/A/Level1.json: field 'fruitName': no patient template Fruits/Durian");
  EXPECT_TRUE(engine::Log::Contains(
      "LevelManager: level 1 (levels/A/Level1.json) cannot be played: levels/A/Level1.json: field 'fruitName': no "
      "patient template Fruits/Durian"));
  manager.LoadLevel();  // every press of play refuses it again, and never stops the game
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::Refused);
}

}  // namespace

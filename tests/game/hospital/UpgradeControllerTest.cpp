/*
 * Checks the controller behind the hospital screen: which pieces are shown for the stored levels,
 * what can be bought, when a bought piece settles, and how the screen gives way to a level and
 * returns. Tests put saved data in place first, then call BuildHospital, then run frames of 0.125
 * s. The journal keeps events in the order they were raised, so comparing it whole also proves
 * that nothing else was recorded. Recording starts after the build, and in several tests after the
 * first frame too, to leave out the events of starting up.
 */
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "tests/game/hospital/HospitalWorld.h"

using namespace Orvanta;
using namespace Orvanta::Hospital;
using Lines = std::vector<std::string>;

namespace {

// RecordUpgrades subscribes to the controller, so it can be called only after BuildHospital.
// Logged counts the captured lines that contain a fragment, including earlier ones unless the log
// was cleared. HospitalShown and HospitalHidden are not opposites: each needs the camera and the
// canvas to agree, so a half-switched screen fails both.
class UpgradeControllerTest : public HospitalWorld {
 protected:
  // Upgrade animation events and the level flow's events, in the journal.
  void RecordUpgrades() {
    Record();
    controller->OnUpgradeAnimStart.Add([this] { journal.push_back("upgrade_anim_start"); });
    controller->OnUpgradeAnimComplete.Add([this] { journal.push_back("upgrade_anim_complete"); });
  }
  bool Has(const std::string& line) const { return std::find(journal.begin(), journal.end(), line) != journal.end(); }
  int Logged(const std::string& fragment) const {
    const auto& lines = engine::Log::Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
      return l.text.find(fragment) != std::string::npos;
    }));
  }
  bool HospitalShown() const { return brain->gameObject.ActiveSelf() && canvas->gameObject.ActiveSelf(); }
  bool HospitalHidden() const { return !brain->gameObject.ActiveSelf() && !canvas->gameObject.ActiveSelf(); }
};

// The index is the level being bought, not the current one: a station at level 0 asks for index 1,
// which is 100, and at level 1 for index 2, which is 250. The same index can cost differently by
// kind, as with station 1 at 100 and decor 1 at 50. Index 0, a negative index and None give 0.
TEST_F(UpgradeControllerTest, PricesFollowTheTableForEveryKind) {
  BuildHospital();
  struct Case {
    UpgradeType kind;
    int index;
    int price;
  };
  const Case cases[] = {
      {UpgradeType::Station, 0, 0},     {UpgradeType::Station, 1, 100}, {UpgradeType::Decor, 1, 50},
      {UpgradeType::Furniture, 1, 100}, {UpgradeType::Station, 2, 250}, {UpgradeType::Decor, 2, 250},
      {UpgradeType::Furniture, 5, 333}, {UpgradeType::Decor, 9, 623},   {UpgradeType::Station, 13, 1520},
      {UpgradeType::Station, 14, 1976}, {UpgradeType::Decor, 18, 1976}, {UpgradeType::Furniture, 22, 1976},
      {UpgradeType::Station, 23, 1976},  // beyond the list: its last price, never free
      {UpgradeType::Decor, -1, 0},      {UpgradeType::None, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.kind) + " " + std::to_string(c.index));
    EXPECT_EQ(controller->GetPrice(c.kind, c.index), c.price);
  }
}

// No level is saved here, which is what makes the controller skip the hospital.
TEST_F(UpgradeControllerTest, TheFirstLaunchShowsTheStartingPiecesAndGoesStraightIntoLevelOne) {
  UpgradeController& hospital = BuildHospital();
  Record();
  EXPECT_EQ(UpgradeController::Instance.Get(), &hospital);
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture})
    EXPECT_EQ(hospital.userUpgradeData.GetUpgradeLevel(kind), 0) << ToString(kind);
  EXPECT_TRUE(Shown(UpgradeType::Station, 0));
  EXPECT_TRUE(Shown(UpgradeType::Decor, 0));
  EXPECT_TRUE(Shown(UpgradeType::Furniture, 0));
  EXPECT_FALSE(Shown(UpgradeType::Station, 1));
  EXPECT_FALSE(Shown(UpgradeType::Decor, 1));
  // The build alone must not start a level; the automatic press of the play button belongs to the
  // first frame.
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel(), nullptr) << "nothing is loaded before the first frame";

  Step();
  EXPECT_EQ(journal, (Lines{"level_started 1001", "loaded Level1 0"})) << "the hospital never comes up";
  EXPECT_TRUE(HospitalHidden());
  EXPECT_TRUE(ButtonCuePlaying()) << "pressed like a tap, sound included";
  EXPECT_EQ(StoredHospital(), "<absent>") << "nothing is written until something is bought";
}

// The counterpart of the first launch: with level 1 done, the first frame announces the hospital
// and leaves the choice to the player. Play then loads Level2, whose index 1 equals the number of
// levels done.
TEST_F(UpgradeControllerTest, APlayerWithProgressSeesTheHospitalUntilPlayIsTapped) {
  SavedLevel(1);
  BuildHospital();
  Record();
  Step();
  EXPECT_EQ(journal, Lines{"meta_game_loaded"});
  EXPECT_TRUE(HospitalShown());
  EXPECT_FALSE(ButtonCuePlaying());

  TapAt(engine::Vec2(540.0f, 960.0f));  // the play button
  EXPECT_EQ(journal, (Lines{"meta_game_loaded", "level_started 2001", "loaded Level2 1"}));
  EXPECT_TRUE(HospitalHidden());
  EXPECT_TRUE(ButtonCuePlaying());

  // The controller listens to this event, so raising it is enough to bring the camera and canvas
  // back.
  LevelManager::OnMetaGameLoaded.Raise();  // back from the win menu
  EXPECT_TRUE(HospitalShown());
}

TEST_F(UpgradeControllerTest, StoredLevelsShowEveryPieceBoughtSoFar) {
  StoredHospital(R"({"upgrade_1":2,"upgrade_2":0,"upgrade_3":0})");
  SavedLevel(3);
  UpgradeController& hospital = BuildHospital();
  EXPECT_EQ(hospital.userUpgradeData.GetUpgradeLevel(UpgradeType::Station), 2);
  // Pieces add up rather than replace each other: level 2 keeps pieces 0 and 1 in view along with
  // piece 2.
  for (const int id : {0, 1, 2}) EXPECT_TRUE(Shown(UpgradeType::Station, id)) << id;
  EXPECT_TRUE(Shown(UpgradeType::Decor, 0));
  EXPECT_FALSE(Shown(UpgradeType::Decor, 1));
  EXPECT_FALSE(hospital.IsUpdateAvailable(UpgradeType::Station)) << "level 2 is the last of three pieces";
  EXPECT_TRUE(hospital.IsUpdateAvailable(UpgradeType::Decor));
  // Furniture has a single piece, number 0, so level 0 is already its last.
  EXPECT_FALSE(hospital.IsUpdateAvailable(UpgradeType::Furniture));
  EXPECT_FALSE(hospital.IsUpdateAvailable(UpgradeType::None));
  EXPECT_EQ(hospital.userUpgradeData.GetCount(UpgradeType::Station), 3) << "the unused piece does not count";
}

// The unused piece has the id -1. Since it is lower than any level, a plain "id up to the level"
// test would show it, so it has to be left out explicitly, both at the start and after a purchase.
TEST_F(UpgradeControllerTest, AnUnusedPieceIsHiddenAtStartAndNeverShown) {
  StoredHospital(R"({"upgrade_1":1,"upgrade_2":0,"upgrade_3":0})");
  SavedLevel(3);
  UpgradeController& hospital = BuildHospital();
  EXPECT_FALSE(Shown(UpgradeType::Station, -1));
  EXPECT_EQ(hospital.GetUpgradeList(UpgradeType::Station).size(), 3u);
  EXPECT_TRUE(hospital.GetUpgradeList(UpgradeType::None).empty());
  ASSERT_TRUE(hospital.UpgradeItem(UpgradeType::Station));
  // 16 frames are 2 s, well past the time the new piece takes to settle.
  Step(16);
  EXPECT_FALSE(Shown(UpgradeType::Station, -1));
}

// ManualPiece settles only when the test calls Settle. An ordinary piece settles after the same
// 1.2 s at which the sparkles are due, which would leave no frame in which to see them.
TEST_F(UpgradeControllerTest, BuyingSavesAtOnceThenBringsThePieceInWithSparklesAfterOnePointTwoSeconds) {
  SavedLevel(3);
  UpgradeController& hospital = BuildHospital<ManualPiece>();
  Step();
  RecordUpgrades();
  // Cleared so that the completion message counted below can come only from this purchase.
  engine::Log::ClearCaptured();

  ASSERT_TRUE(hospital.UpgradeItem(UpgradeType::Decor));
  // The level is stored before the piece has settled, so leaving the game during the animation
  // does not lose the purchase.
  EXPECT_EQ(StoredHospital(), R"({"upgrade_1":0,"upgrade_2":1,"upgrade_3":0})");
  EXPECT_TRUE(engine::Log::Contains(R"(Hospital Upgrade Data Saved! : {"upgrade_1":0,"upgrade_2":1,"upgrade_3":0})"));
  EXPECT_EQ(journal, Lines{"upgrade_anim_start"});
  EXPECT_FALSE(play->gameObject.ActiveSelf());
  EXPECT_TRUE(Shown(UpgradeType::Decor, 1));
  EXPECT_FALSE(hospital.IsUpdateAvailable(UpgradeType::Decor));

  // The delay of 1.2 s falls between two frames: nine end at 1.125 s, too early, and the tenth at
  // 1.25 s.
  Step(9);  // 1.125 s
  EXPECT_FALSE(particles->ActiveSelf());
  Step(1);  // 1.25 s
  EXPECT_TRUE(particles->ActiveSelf());
  EXPECT_FALSE(play->gameObject.ActiveSelf());

  PieceOf<ManualPiece>(UpgradeType::Decor, 1).Settle();
  EXPECT_EQ(journal, (Lines{"upgrade_anim_start", "upgrade_anim_complete"}));
  EXPECT_EQ(Logged("Upgrade Animation Completed!"), 1);
  EXPECT_FALSE(particles->ActiveSelf());
  EXPECT_TRUE(play->gameObject.ActiveSelf());
}

// The piece settles after 0.5 s, and the 16 frames that follow carry the clock to 2.5 s, past the
// 1.2 s mark. A delayed start that was not cancelled would switch the sparkles on by then, with
// nothing left to switch them off.
TEST_F(UpgradeControllerTest, APieceThatSettlesBeforeTheSparklesAreDueLeavesThemOff) {
  SavedLevel(3);
  UpgradeController& hospital = BuildHospital<ManualPiece>();
  Step();
  ASSERT_TRUE(hospital.UpgradeItem(UpgradeType::Station));
  Step(4);
  PieceOf<ManualPiece>(UpgradeType::Station, 1).Settle();
  Step(16);
  EXPECT_FALSE(particles->ActiveSelf());
  EXPECT_TRUE(play->gameObject.ActiveSelf());
}

TEST_F(UpgradeControllerTest, APieceSettlesOnePointTwoSecondsAfterItIsShown) {
  SavedLevel(3);
  UpgradeController& hospital = BuildHospital();
  Step();
  RecordUpgrades();
  ASSERT_TRUE(hospital.UpgradeItem(UpgradeType::Station));
  // Nine frames make 1.125 s and the tenth 1.25 s, so the piece has to settle in exactly that one.
  Step(9);
  EXPECT_FALSE(Has("upgrade_anim_complete"));
  Step(1);
  EXPECT_TRUE(Has("upgrade_anim_complete"));
  EXPECT_TRUE(play->gameObject.ActiveSelf());
}

// The close-up camera is attached while the hospital is being built. Its priority goes from 1 to
// 11 when the piece is bought and back to 1 when it settles; without the return the view would
// stay on the piece.
TEST_F(UpgradeControllerTest, ABoughtPieceTakesTheViewWithItsCloseUpUntilItSettles) {
  SavedLevel(3);
  engine::VirtualCamera* closeUp = nullptr;
  UpgradeController& hospital = BuildHospital(DefaultPieces(), [&](engine::SceneObject& hospitalRoot) {
    closeUp = &world->CreateObject("Station1CloseUp", &hospitalRoot).AddComponent<engine::VirtualCamera>();
    closeUp->SetPriority(1);
    hospitalRoot.FindChild("Station1")->GetComponent<UpgradeBaseComponent>()->virtualCamera = *closeUp;
  });
  Step();
  EXPECT_EQ(closeUp->Priority(), 1) << "an instant activation leaves the camera alone";
  ASSERT_TRUE(hospital.UpgradeItem(UpgradeType::Station));
  EXPECT_EQ(closeUp->Priority(), 11);
  Step(10);
  EXPECT_EQ(closeUp->Priority(), 1);
}

TEST_F(UpgradeControllerTest, NothingIsBoughtPastTheLastPieceOrForNone) {
  // Each kind starts at its last piece: station 2, decor 1 and furniture 0.
  StoredHospital(R"({"upgrade_1":2,"upgrade_2":1,"upgrade_3":0})");
  SavedLevel(3);
  UpgradeController& hospital = BuildHospital();
  Step();
  RecordUpgrades();
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture, UpgradeType::None})
    EXPECT_FALSE(hospital.UpgradeItem(kind)) << ToString(kind);
  // A refused purchase must not announce an animation, because the play button is hidden at its
  // start and comes back only when it completes.
  EXPECT_EQ(journal, Lines{});
  EXPECT_EQ(StoredHospital(), R"({"upgrade_1":2,"upgrade_2":1,"upgrade_3":0})");
  EXPECT_TRUE(play->gameObject.ActiveSelf());
}

TEST_F(UpgradeControllerTest, ALevelWithoutItsPieceIsNotBoughtAndNotRaised) {
  // Three station pieces, but none stands for level 1.
  SavedLevel(3);
  // The ids are 0, 2 and 3. Going by the count, level 1 of three pieces would look available, so
  // the controller has to search for the id itself. A purchase without its piece would have
  // nothing to settle and end the animation.
  UpgradeController& hospital =
      BuildHospital({{UpgradeType::Station, 0}, {UpgradeType::Station, 2}, {UpgradeType::Station, 3}});
  Step();
  RecordUpgrades();
  EXPECT_FALSE(hospital.IsUpdateAvailable(UpgradeType::Station));
  EXPECT_FALSE(hospital.UpgradeItem(UpgradeType::Station));
  EXPECT_EQ(hospital.userUpgradeData.GetUpgradeLevel(UpgradeType::Station), 0);
  EXPECT_EQ(StoredHospital(), "<absent>");
  EXPECT_EQ(journal, Lines{});
  EXPECT_TRUE(play->gameObject.ActiveSelf());
}

TEST_F(UpgradeControllerTest, ASavedLevelAboveThePiecesShowsThemAllAndOffersNoMore) {
  // The second value is the largest 32-bit int. Working out the next level as level + 1 would
  // overflow there, so the limit has to be checked without relying on that sum.
  for (const char* stored : {R"({"upgrade_1":5})", R"({"upgrade_1":2147483647})"}) {
    SCOPED_TRACE(stored);
    NewWorld();
    StoredHospital(stored);
    SavedLevel(3);
    UpgradeController& hospital = BuildHospital();
    for (const int id : {0, 1, 2}) EXPECT_TRUE(Shown(UpgradeType::Station, id)) << id;
    EXPECT_FALSE(hospital.IsUpdateAvailable(UpgradeType::Station));
    EXPECT_FALSE(hospital.UpgradeItem(UpgradeType::Station));
    EXPECT_EQ(StoredHospital(), stored) << "the saved level is kept, not lowered";
  }
}

// Damage is handled member by member where the text can still be read as an object: a level that
// is missing or of the wrong type counts as 0 and the others are kept. Only data that yields no
// object at all is reported in the log.
TEST_F(UpgradeControllerTest, UnreadableHospitalDataStartsFromLevelZeroWithoutTouchingTheStore) {
  struct Case {
    const char* name;
    const char* stored;
    int station;
    int decor;
    bool warned;
  };
  const Case cases[] = {
      {"not JSON", "%%garbage%%", 0, 0, true},
      {"JSON but not an object", "[2,1,0]", 0, 0, true},
      {"cut short: what was written survives", R"({"upgrade_1":1,"upgrade_2":1,"upgra)", 1, 1, false},
      {"members of the wrong type", R"({"upgrade_1":"1","upgrade_2":1})", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    // The warning is counted for each row, so lines from earlier rows must be gone.
    engine::Log::ClearCaptured();
    StoredHospital(c.stored);
    SavedLevel(3);
    UpgradeController& hospital = BuildHospital();
    Step();
    EXPECT_EQ(hospital.userUpgradeData.GetUpgradeLevel(UpgradeType::Station), c.station);
    EXPECT_EQ(hospital.userUpgradeData.GetUpgradeLevel(UpgradeType::Decor), c.decor);
    EXPECT_TRUE(Shown(UpgradeType::Station, 0));
    EXPECT_EQ(Shown(UpgradeType::Station, 1), c.station >= 1);
    EXPECT_EQ(Logged("unreadable hospital data"), c.warned ? 1 : 0);
    // The stored text stays exactly as it was, damaged or not; writing is left to a purchase.
    EXPECT_EQ(StoredHospital(), c.stored) << "loading never writes";
    EXPECT_TRUE(HospitalShown());
  }
}

TEST_F(UpgradeControllerTest, ThePlayButtonLoadsTheLevelThroughTheLevelManager) {
  SavedLevel(1);
  BuildHospital();
  Step();
  Record();
  // Raises the click directly, so the result does not depend on where the button lies on the
  // screen.
  play->onClick.Raise();
  EXPECT_EQ(journal, (Lines{"level_started 2001", "loaded Level2 1"}));
  ASSERT_NE(LevelManager::instance->GetCurrentLevel(), nullptr);
  EXPECT_EQ(LevelManager::instance->GetCurrentLevel()->name, "Level2");
}

TEST_F(UpgradeControllerTest, TheSettingsButtonHidesTheInterfaceUntilThePopupCloses) {
  SavedLevel(1);
  UpgradeController& hospital = BuildHospital();
  // The test keeps the callback the controller hands to the popup and so decides when the popup
  // closes.
  std::function<void()> close;
  int opened = 0;
  hospital._settingsPopup = [&](std::function<void()> onHide) {
    ++opened;
    close = std::move(onHide);
  };
  Step();
  TapAt(engine::Vec2(540.0f, 1600.0f));  // the settings button
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ButtonCuePlaying());
  // The canvas component is switched off while its object stays active, unlike DisableUI, which
  // deactivates the object.
  EXPECT_FALSE(canvas->Enabled());
  EXPECT_TRUE(canvas->gameObject.ActiveSelf()) << "switched off, not hidden";
  ASSERT_TRUE(close);
  close();
  EXPECT_TRUE(canvas->Enabled());
}

// No popup is set, so nothing would ever call back to restore the canvas. The controller therefore
// must not switch it off, though the press still sounds.
TEST_F(UpgradeControllerTest, WithoutASettingsPopupTheInterfaceStaysUp) {
  SavedLevel(1);
  BuildHospital();
  Step();
  settings->onClick.Raise();
  EXPECT_TRUE(canvas->Enabled());
  EXPECT_TRUE(ButtonCuePlaying());
}

TEST_F(UpgradeControllerTest, TheToolboxCanHideAndBringBackTheInterface) {
  SavedLevel(1);
  UpgradeController& hospital = BuildHospital();
  Step();
  hospital.DisableUI();
  EXPECT_FALSE(canvas->gameObject.ActiveSelf());
  hospital.ActivateUI();
  EXPECT_TRUE(canvas->gameObject.ActiveSelf());
}

// The extra station has id 3 and the stored level is 5, so it would be shown and counted if it
// were found. Being under an inactive parent keeps it out, and its model is neither shown nor
// hidden by the controller.
TEST_F(UpgradeControllerTest, PiecesUnderHiddenObjectsAreNotPartOfTheHospital) {
  StoredHospital(R"({"upgrade_1":5})");
  SavedLevel(1);
  engine::SceneObject* stored = nullptr;
  UpgradeController& hospital = BuildHospital(DefaultPieces(), [&](engine::SceneObject& hospitalRoot) {
    engine::SceneObject& storeroom = world->CreateObject("Storeroom", &hospitalRoot);
    storeroom.SetActive(false);
    auto& piece = world->CreateObject("Station3", &storeroom).AddComponent<UpgradeBaseComponent>();
    piece.Id = 3;
    piece.UpgradeType = UpgradeType::Station;
    stored = &world->CreateObject("Model", &piece.gameObject);
    piece.activeObjects.emplace_back(*stored);
  });
  // The three are the default station pieces with ids 0, 1 and 2.
  EXPECT_EQ(hospital.GetUpgradeList(UpgradeType::Station).size(), 3u);
  EXPECT_EQ(hospital.userUpgradeData.GetCount(UpgradeType::Station), 3);
  EXPECT_TRUE(stored->ActiveSelf()) << "left alone";
  EXPECT_FALSE(hospital.IsUpdateAvailable(UpgradeType::Station));
}

TEST_F(UpgradeControllerTest, ADestroyedControllerNoLongerAnswers) {
  SavedLevel(1);
  BuildHospital();
  Step();
  LevelManager::OnMetaGameLoaded.Raise();
  // Others may listen to this event as well, so the test compares the count before and after
  // instead of expecting zero.
  const size_t handlers = LevelManager::OnMetaGameLoaded.HandlerCount();
  world->Destroy(*controller);
  // A frame is run after Destroy so that the removal is complete before the checks.
  Step();
  EXPECT_EQ(LevelManager::OnMetaGameLoaded.HandlerCount(), handlers - 1);
  EXPECT_EQ(UpgradeController::Instance.Get(), nullptr);
  // Record is used here rather than RecordUpgrades, which would subscribe to the destroyed
  // controller.
  Record();
  play->onClick.Raise();
  EXPECT_EQ(journal, Lines{}) << "the play button no longer loads a level";
}

}  // namespace

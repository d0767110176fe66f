/*
 * Tests the waste tray in its three roles: handing out empty slots, moving between its start and
 * the patient, and answering level loads and stage events. Slots are filled by parenting plain
 * objects under them, and positions are read a counted number of frames after a move begins. Tests
 * that loop over cases make a new world and tray for each, so that neither filled slots nor a move
 * under way carries over.
 */
#include <set>
#include <string>
#include <vector>

#include "content/level/WasteTrayBuilder.h"
#include "engine/core/Random.h"
#include "game/level/WasteTray.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;

namespace {

// The real tray from the level props beside the level manager over the test levels. Frames are
// 1/8 s, so the tray's one-second move takes eight.
class WasteTrayTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    BuildTray();
  }

  // Kept apart from SetUp because the case loops call it again after NewWorld, when both pointers
  // must be replaced before anything uses them.
  void BuildTray() {
    trayObject = &content::WasteTrayBuilder::Build(*world);
    tray = trayObject->GetComponent<WasteTray>();
  }

  // Drops a removed object into slot `index`, as the tweezers do.
  engine::SceneObject& Drop(int index) {
    engine::SceneObject& object = world->CreateObject("Removed" + std::to_string(index));
    // Hanging under the slot is what fills it. Nothing here checks that the slot is free, so two
    // drops can share one.
    object.SetParent(&Slot(index).Owner());
    return object;
  }
  engine::Transform& Slot(int index) const { return *tray->dropPoints[static_cast<size_t>(index)]; }
  // Turns the tray's answer back into a list index. A null answer matches no slot and gives -1,
  // the value the case table expects of a full tray.
  int IndexOf(const engine::Transform* slot) const {
    for (size_t i = 0; i < tray->dropPoints.size(); ++i)
      if (tray->dropPoints[i].Get() == slot) return static_cast<int>(i);
    return -1;
  }
  engine::Vec3 Position() const { return trayObject->transform.Position(); }

  engine::SceneObject* trayObject = nullptr;
  WasteTray* tray = nullptr;
};

// The tolerance allows for rounding in a position reached by a move over several frames.
void ExpectAt(engine::Vec3 actual, engine::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(WasteTrayTest, TheTrayStartsAwayFromThePatientWithItsSlotsEmpty) {
  ExpectAt(Position(), WasteTray::START_POSITION);
  EXPECT_EQ(WasteTray::instance.Get(), tray);
  ASSERT_EQ(tray->dropPoints.size(), static_cast<size_t>(content::WasteTrayBuilder::SLOT_COUNT));
  EXPECT_EQ(trayObject->layer, Constants::WASTETRAY_LAYER);
}

TEST_F(WasteTrayTest, TheFirstEmptySlotIsHandedOutInListOrder) {
  struct Case {
    const char* name;
    std::vector<int> taken;
    int expected;  // -1: none
  };
  // The gap case tells a search from a count: three objects lie in the tray, yet the answer is 2,
  // because slot 3 is taken and slot 2 is not.
  const Case cases[] = {
      {"an empty tray", {}, 0},
      {"the first slot taken", {0}, 1},
      {"a gap left by the tweezers", {0, 1, 3}, 2},
      {"only the last slot free", {0, 1, 2, 3, 4, 5, 6}, 7},
      {"a full tray", {0, 1, 2, 3, 4, 5, 6, 7}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    BuildTray();
    for (const int index : c.taken) Drop(index);
    EXPECT_EQ(IndexOf(tray->GetEmptySlot()), c.expected);
  }
}

TEST_F(WasteTrayTest, ARandomSlotIsDrawnOnlyAmongTheEmptyOnes) {
  engine::Random::Seed(7);
  std::set<int> drawn;
  // 400 draws over eight slots come to 50 each on average, and the fixed seed keeps the result the
  // same on each run.
  for (int i = 0; i < 400; ++i) drawn.insert(IndexOf(tray->GetEmptySlotRandom()));
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "every empty slot can come up";

  // Leaves only slots 3 and 5 free, neither at an end of the list.
  for (const int index : {0, 1, 2, 4, 6, 7}) Drop(index);
  drawn.clear();
  for (int i = 0; i < 200; ++i) drawn.insert(IndexOf(tray->GetEmptySlotRandom()));
  EXPECT_EQ(drawn, (std::set<int>{3, 5}));
}

TEST_F(WasteTrayTest, AFullTrayAnswersNoneAtOnceInsteadOfDrawingForEver) {
  for (int index = 0; index < content::WasteTrayBuilder::SLOT_COUNT; ++index) Drop(index);
  EXPECT_EQ(tray->GetEmptySlotRandom(), nullptr);
  EXPECT_EQ(tray->GetEmptySlot(), nullptr);
}

TEST_F(WasteTrayTest, LoadingALevelEmptiesTheTrayAndSendsItBackEvenIfItNeverMoved) {
  LevelManager& manager = BuildManager();
  for (const int index : {0, 1, 5}) Drop(index);
  // Shows that emptying a slot takes out all of its children and not just the first.
  Drop(1);  // two objects in one slot

  manager.LoadLevel();
  // No frame has run since the load, so this checks that the slots count as free at once; that the
  // objects are really gone is checked after the step below.
  EXPECT_EQ(IndexOf(tray->GetEmptySlot()), 0) << "objects on their way out no longer fill a slot";
  Step();
  for (int index = 0; index < content::WasteTrayBuilder::SLOT_COUNT; ++index)
    EXPECT_TRUE(Slot(index).Owner().Children().empty()) << "slot " << index;
  Step(8);
  ExpectAt(Position(), WasteTray::START_POSITION);
}

TEST_F(WasteTrayTest, LoadingALevelBringsTheTrayBackFromThePatient) {
  LevelManager& manager = BuildManager();
  // Put there directly instead of through GoToFruit, so the move sent by the load is the only one
  // running.
  trayObject->transform.SetPosition(WasteTray::FRUIT_POSITION);
  manager.LoadLevel();
  // Seven of the eight frames, 0.875 s of the one second, must leave the tray strictly between the
  // two places; the eighth brings it home.
  Step(7);
  EXPECT_GT(Position().x, WasteTray::FRUIT_POSITION.x);
  EXPECT_LT(Position().x, WasteTray::START_POSITION.x);
  Step(1);
  ExpectAt(Position(), WasteTray::START_POSITION);
}

TEST_F(WasteTrayTest, TheStagesThatNeedTheTrayBringItToThePatient) {
  struct Case {
    EOperationType kind;
    bool comesIn;   // at the stage's start
    bool goesBack;  // at the stage's completion, by itself
  };
  const Case cases[] = {
      {EOperationType::RemoveObject, true, false},  // the removal sends it back itself
      {EOperationType::Birth, true, false},
      {EOperationType::PlaceObject, true, true},
      {EOperationType::Slice, false, false},
      {EOperationType::BigWorm, false, false},  // the big worm calls it in itself
      {EOperationType::Vacuum, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    NewWorld();
    BuildTray();
    // The events are static and the tray listens to them itself, so no level manager is built for
    // these cases.
    LevelManager::OnOperationStart.Raise(c.kind);
    Step(8);
    ExpectAt(Position(), c.comesIn ? WasteTray::FRUIT_POSITION : WasteTray::START_POSITION);
    LevelManager::OnOperationComplete.Raise(c.kind);
    Step(8);
    // The tray is still at the patient only if it came in and is not sent back: RemoveObject ends
    // there, PlaceObject ends at the start, and Slice never left it.
    ExpectAt(Position(), c.comesIn && !c.goesBack ? WasteTray::FRUIT_POSITION : WasteTray::START_POSITION);
  }
}

TEST_F(WasteTrayTest, ANewMoveTakesOverFromTheOneUnderWay) {
  tray->GoToFruit();
  Step(4);
  // Given halfway through the first move. The new move has eight frames of its own, and the eight
  // after those show that the old one does not resume and pull the tray away again.
  tray->GoToStart();
  Step(8);
  ExpectAt(Position(), WasteTray::START_POSITION);
  Step(8);
  ExpectAt(Position(), WasteTray::START_POSITION);
}

TEST_F(WasteTrayTest, TheOperationsCallTheTrayInAndBack) {
  tray->GoToFruit();
  Step(8);
  ExpectAt(Position(), WasteTray::FRUIT_POSITION);
  tray->GoToStart();
  Step(8);
  ExpectAt(Position(), WasteTray::START_POSITION);
}

}  // namespace

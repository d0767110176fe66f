/*
 * Plays levels from loading to completion and compares what is raised on the way, with its order
 * and arguments, to exact journal lines. Record makes the level events write to the journal that
 * the analytics calls also go to, so both kinds stand in the order they happened. Take hands out
 * the lines added since its last call, which lets a test check one moment at a time. Time moves
 * through Step and Tap, with eight frames to the second.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "game/level/Operation.h"
#include "tests/game/level/FaceProbe.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;
using Lines = std::vector<std::string>;

namespace {

class LevelFlowTest : public LevelWorld {
 protected:
  // Journal lines added since the last call.
  Lines Take() {
    // Relies on the journal growing between calls; clearing it without resetting taken would put
    // the start past the end.
    Lines lines(journal.begin() + static_cast<long>(taken), journal.end());
    taken = journal.size();
    return lines;
  }
  bool Has(const std::string& line) const { return std::find(journal.begin(), journal.end(), line) != journal.end(); }

  size_t taken = 0;
};

// The ids follow from the index and the stage: index 1 gives 2001 for the first stage and 2002 for
// the second.
TEST_F(LevelFlowTest, AWholeLevelRaisesItsEventsInOrderWithTheirArguments) {
  SavedLevel(1);  // Level2: TestPlum, Slice then Stitch
  LevelManager& manager = BuildManager();
  Record();

  manager.LoadLevel();
  Fruit* fruit = manager.GetCurrentFruit();
  ASSERT_NE(fruit, nullptr);
  // GetComponent returns one operation, the Slice one here, so Slice alone has a camera; that is
  // why the journal holds "camera Slice" but no such line for Stitch.
  fruit->gameObject.GetComponent<Operation>()->opCamera =
      world->CreateObject("SliceCamera", &fruit->gameObject).AddComponent<engine::VirtualCamera>();
  EXPECT_EQ(Take(), (Lines{"level_started 2001", "loaded Level2 1"}));
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::Ready);

  manager.StartLevel();
  EXPECT_EQ(Take(), (Lines{"banner_show", "level_start", "camera Slice", "operation_start Slice"}));
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::Start);

  Tap();
  Step(8);
  EXPECT_EQ(Take(), (Lines{"operation_complete Slice", "cue StageSuccess", "level_succeeded 2001",
                           "interstitial 2 1 stage_complete", "operation_start Stitch", "level_started 2002"}));
  EXPECT_EQ(fruit->GetCurrentOperationNumber(), 1);

  // The last stage ends the level within the tap. The index moves from 1 to 2 and is stored at
  // once, while the "complete" line still carries the index of the finished level, 1.
  Tap();
  EXPECT_EQ(Take(), (Lines{"operation_complete Stitch", "cue StageSuccess", "level_succeeded 2002", "stitch_disable",
                           "cue LevelEnd", "jump TestPlum", "banner_hide", "complete 1 Scalpel:100"}));
  EXPECT_EQ(fruit->GetCurrentOperationNumber(), 2);
  EXPECT_EQ(manager.GetLevelId(), 2);
  EXPECT_EQ(StoredLevel(), 2);
  EXPECT_EQ(manager.GetLevelState(), LevelManager::EState::End);
  EXPECT_TRUE(stars->ActiveSelf());
  EXPECT_TRUE(hearts->ActiveSelf());
  EXPECT_TRUE(jump->ActiveSelf());

  Step(16);
  EXPECT_EQ(Take(), Lines{}) << "nothing follows the last stage";
}

// The interstitial normally names the index plus one, so index 1 gives 2. At 2147483647 adding one
// would overflow an int, and the number stays where it is. That index is odd, so in a list of two
// it plays Level2, whose two stages give the interstitial a place to appear.
TEST_F(LevelFlowTest, TheInterstitialOfTheLastPossibleLevelAsksForThatLevelNotANegativeOne) {
  SavedLevel(std::numeric_limits<int>::max());
  LevelManager& manager = BuildManager();
  Record();
  manager.LoadLevel();
  manager.StartLevel();
  Tap();
  Step(8);
  EXPECT_TRUE(Has("interstitial 2147483647 1 stage_complete")) << ::testing::PrintToString(journal);
}

TEST_F(LevelFlowTest, TheNextStageStartsOneSecondAfterACompletionAndTheInterstitialHalfASecondAfter) {
  SavedLevel(1);
  LevelManager& manager = BuildManager();
  Record();
  manager.LoadLevel();
  manager.StartLevel();
  Tap();  // the first stage completes in this tap's second frame
  Take();

  // Three frames are 0.375 s, so the interstitial must still be missing; the fourth brings it.
  Step(3);
  EXPECT_FALSE(Has("interstitial 2 1 stage_complete"));
  Step(1);  // 0.5 s
  EXPECT_EQ(Take(), (Lines{"interstitial 2 1 stage_complete"}));
  Step(3);
  EXPECT_EQ(Take(), Lines{});
  Step(1);  // 1 s
  EXPECT_EQ(Take(), (Lines{"operation_start Stitch", "level_started 2002"}));
}

TEST_F(LevelFlowTest, AOneStageLevelCompletesAtOnceWithoutConfettiInterstitialOrPause) {
  LevelManager& manager = BuildManager();
  manager.operationEndParticle = "Particles/Confetti";
  // Registered so that confetti, if it were shown, would turn up in the search at the end.
  world->RegisterPrefab("Particles/Confetti",
                        [](engine::World& w) -> engine::SceneObject& { return w.CreateObject("Confetti"); });
  Record();
  manager.LoadLevel();
  manager.StartLevel();
  // Drops the lines of loading and starting, so the next Take holds the tap alone.
  Take();
  FaceProbe* face = manager.GetCurrentFruit()->gameObject.GetComponentInChildren<FaceProbe>();

  Tap();
  EXPECT_EQ(Take(), (Lines{"operation_complete Slice", "cue StageSuccess", "level_succeeded 1001", "stitch_disable",
                           "cue LevelEnd", "jump TestBerry", "banner_hide", "complete 0 Scalpel:50"}));
  const SFaceAnim last = face->faces.back();
  // Either of these two faces may close a level, so the test accepts both.
  EXPECT_TRUE(last == (SFaceAnim{EFaceAnimName::HearthEye, 0}) || last == (SFaceAnim{EFaceAnimName::Idle, 0}));
  EXPECT_EQ(manager.GetCurrentFruit()->GetCurrentOperationNumber(), 1);
  Step(16);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(world->Find("Confetti"), nullptr);
}

// The first camera looks at (1, 1.2, 2), a point on the patient's plane, so the confetti belongs
// exactly there. When the centre ray misses the plane, or there is no main camera, it falls back
// to the origin.
TEST_F(LevelFlowTest, ConfettiAppearsBetweenStagesWhereTheCameraCentreMeetsThePatientsPlane) {
  struct Case {
    const char* name;
    bool withCamera;
    engine::Vec3 cameraPosition;
    engine::Vec3 lookAt;
    engine::Vec3 expected;
  };
  const Case cases[] = {
      {"centre ray meets the plane", true, {1.0f, 5.0f, -2.0f}, {1.0f, 1.2f, 2.0f}, {1.0f, 1.2f, 2.0f}},
      {"camera looks away from the plane", true, {0.0f, 5.0f, 0.0f}, {0.0f, 9.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
      {"no main camera", false, {}, {}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    // A level with two stages, because confetti comes between stages and not after the last.
    SavedLevel(1);
    LevelManager& manager = BuildManager();
    manager.operationEndParticle = "Particles/Confetti";
    world->RegisterPrefab("Particles/Confetti", [](engine::World& w) -> engine::SceneObject& {
      engine::SceneObject& confetti = w.CreateObject("Confetti");
      confetti.SetActive(false);
      return confetti;
    });
    if (c.withCamera) {
      engine::SceneObject& camera = world->CreateObject("Main Camera");
      camera.tag = "MainCamera";
      camera.AddComponent<engine::Camera>();
      camera.transform.SetPosition(c.cameraPosition);
      camera.transform.LookAt(c.lookAt);
    }
    manager.LoadLevel();
    manager.StartLevel();
    Tap();
    engine::SceneObject* confetti = world->Find("Confetti");
    ASSERT_NE(confetti, nullptr) << "shown after the first of two stages";
    const engine::Vec3 at = confetti->transform.Position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
  }
}

// The event raised by hand reaches the journal, but the stage number stays at 1 and the level
// index does not advance a second time.
TEST_F(LevelFlowTest, ALateCompletionAfterTheLastStageIsIgnored) {
  LevelManager& manager = BuildManager();
  Record();
  manager.LoadLevel();
  manager.StartLevel();
  Tap();
  Take();

  LevelManager::OnOperationComplete.Raise(EOperationType::Slice);
  Step(16);
  EXPECT_EQ(Take(), (Lines{"operation_complete Slice"}));
  EXPECT_EQ(manager.GetCurrentFruit()->GetCurrentOperationNumber(), 1);
  EXPECT_EQ(manager.GetLevelId(), 1);
}

TEST_F(LevelFlowTest, TheNextLevelIsPlayedByTheNextPatient) {
  LevelManager& manager = BuildManager();
  manager.LoadLevel();
  manager.StartLevel();
  Tap();
  ASSERT_EQ(manager.GetLevelId(), 1);

  // Recording starts after the first level, so its events stay out of the journal.
  Record();
  manager.LoadLevel();
  manager.StartLevel();
  Tap();
  // Waits out the second before the Stitch stage starts, so that the next tap has a stage to
  // complete.
  Step(8);
  Tap();
  EXPECT_EQ(journal.back(), "complete 1 Scalpel:100");
  EXPECT_EQ(manager.GetCurrentFruit()->gameObject.name, "TestPlum");
  EXPECT_EQ(StoredLevel(), 2);
}

}  // namespace

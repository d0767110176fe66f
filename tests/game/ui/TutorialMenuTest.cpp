/*
 * Checks two parts of the tutorial hints: when the drag hint may show, and how the swipe hand
 * moves between two points. The first group runs on the UI fixture with the tutorial screen alone
 * and follows level loads and the meta game event. The second builds a bare world with a hand and
 * two points and reads the hand's height as frames pass, at times that are whole multiples of a
 * 1/8 s frame.
 */
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/game/ui/UiWorld.h"

namespace {

using Orvanta::EOperationType;
using Orvanta::UI::SwipeTutorial;
using Orvanta::UI::TutorialMenu;

class TutorialMenuTest : public UiWorld {
 protected:
  // One level is enough, since levelNumber is the saved number and may lie past the list, as 30
  // does. With TUTORIAL alone the in-game and win screens are not built, so tests here cannot tap
  // them.
  void LoadLevelAt(int levelNumber) {
    BuildScene({MakeLevel("Level1", {EOperationType::Slice})}, levelNumber, TUTORIAL);
    manager->LoadLevel();
    Step();
  }
  bool HintShown() const { return tutorial->dragControlTut->ActiveInHierarchy(); }
};

TEST_F(TutorialMenuTest, DragHintShowsInTheFirstElevenLevelsOnly) {
  struct Case {
    int levelNumber;
    bool shown;
  };
  // 10 and 11 sit on either side of the limit: numbers count from 0, so the eleventh level is
  // number 10.
  const Case cases[] = {{0, true}, {5, true}, {10, true}, {11, false}, {30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelNumber);
    TearDown();
    SetUp();
    LoadLevelAt(c.levelNumber);
    ASSERT_EQ(TutorialMenu::instance.Get(), tutorial);
    TutorialMenu::instance->ShowDragTutorial();
    EXPECT_EQ(HintShown(), c.shown);
    TutorialMenu::instance->HideDragTutorial();
    EXPECT_FALSE(HintShown());
  }
}

TEST_F(TutorialMenuTest, EveryLevelLoadStartsWithTheHintHidden) {
  LoadLevelAt(0);
  EXPECT_TRUE(tutorialScreen->ActiveSelf());
  tutorial->ShowDragTutorial();
  ASSERT_TRUE(HintShown());
  manager->LoadLevel();  // an operation left its hint on
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(tutorialScreen->ActiveSelf());
}

TEST_F(TutorialMenuTest, HospitalHidesTheHintLayer) {
  LoadLevelAt(0);
  Orvanta::LevelManager::OnMetaGameLoaded.Raise();
  EXPECT_FALSE(tutorialScreen->ActiveSelf());
  manager->LoadLevel();
  EXPECT_TRUE(tutorialScreen->ActiveSelf());
}

TEST_F(TutorialMenuTest, ASecondHintLayerRemovesItself) {
  LoadLevelAt(0);
  engine::SceneObject& second = world->CreateObject("SecondTutorial");
  second.AddComponent<TutorialMenu>();
  // A Ref turns false once its object is gone, whereas the plain reference must not be used after
  // the next Step.
  const engine::Ref<engine::SceneObject> secondRef(second);
  Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(TutorialMenu::instance.Get(), tutorial);
  Orvanta::LevelManager::OnMetaGameLoaded.Raise();  // the first still answers, and only once
  EXPECT_FALSE(tutorialScreen->ActiveSelf());
}

// A hand in the scene moving between two points of a wound.
class SwipeTutorialTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.125f;

  // The Step at the end gives the component its first frame, which leaves the hand hidden; the
  // tests start from there.
  SwipeTutorialTest() {
    world.fixedDelta = FRAME;
    engine::SceneObject& root = world.CreateObject("Wound");
    swipe = &root.AddComponent<SwipeTutorial>();
    hand = &world.CreateObject("Hand", &root);
    swipe->hand = hand->transform;
    top = &world.CreateObject("Top", &root);
    top->transform.SetPosition(engine::Vec3(0.0f, 2.0f, 0.0f));
    bottom = &world.CreateObject("Bottom", &root);
    bottom->transform.SetPosition(engine::Vec3(0.0f, -2.0f, 0.0f));
    world.Step();
  }
  void StepSeconds(float seconds) { world.Run(static_cast<int>(seconds / FRAME + 0.5f)); }
  float HandY() const { return hand->transform.Position().y; }

  engine::World world;
  SwipeTutorial* swipe = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* top = nullptr;
  engine::SceneObject* bottom = nullptr;
};

TEST_F(SwipeTutorialTest, HandIsHiddenUntilEnabled) { EXPECT_FALSE(hand->ActiveSelf()); }

TEST_F(SwipeTutorialTest, DisableWithoutEnableDoesNothing) {
  swipe->Disable();
  swipe->Disable();
  EXPECT_FALSE(swipe->IsActive());
  EXPECT_FALSE(hand->ActiveSelf());
}

TEST_F(SwipeTutorialTest, HandMovesFromTheBottomToTheTopAgainAndAgain) {
  swipe->Enable(true, top->transform, bottom->transform);
  EXPECT_TRUE(hand->ActiveSelf());
  EXPECT_FLOAT_EQ(HandY(), -2.0f) << "it jumps to the bottom point at once";
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(HandY(), -2.0f) << "a second's wait before the first swipe";
  StepSeconds(0.75f);
  EXPECT_GT(HandY(), -2.0f);
  EXPECT_LT(HandY(), 2.0f);
  StepSeconds(0.625f);  // 1.375 s into the 1.5 s swipe
  // At an even speed the hand would be at -2 + 4 * 1.375 / 1.5 = 1.67 here; being within 0.05 of
  // the top means that the swipe slows towards its end.
  EXPECT_NEAR(HandY(), 2.0f, 0.05f);
  // The wait and the first swipe take 1.0 + 1.5 = 2.5 s, so 2.625 s is 0.125 s into the second
  // swipe.
  StepSeconds(0.25f);
  EXPECT_LT(HandY(), 0.0f) << "the next swipe starts from the bottom again, without a wait";
}

TEST_F(SwipeTutorialTest, EnabledAgainTheHandFollowsOnlyTheNewPoints) {
  swipe->Enable(true, top->transform, bottom->transform);
  StepSeconds(1.5f);
  top->transform.SetPosition(engine::Vec3(0.0f, 10.0f, 0.0f));
  bottom->transform.SetPosition(engine::Vec3(0.0f, 6.0f, 0.0f));
  swipe->Enable(true, top->transform, bottom->transform);
  StepSeconds(1.0f + 1.375f);
  EXPECT_NEAR(HandY(), 10.0f, 0.05f);
  // KillTweensOf returns how many motions it stopped; 2 would mean that the motion of the first
  // Enable was still running.
  EXPECT_EQ(engine::KillTweensOf(hand->transform), 1) << "one motion on the hand";
}

TEST_F(SwipeTutorialTest, DisableStopsAndHidesTheHand) {
  swipe->Enable(true, top->transform, bottom->transform);
  // Stops the hand 0.5 s into its swipe, where a motion left running would change its height.
  StepSeconds(1.5f);
  swipe->Disable();
  EXPECT_FALSE(hand->ActiveSelf());
  const float y = HandY();
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(HandY(), y);
}

TEST_F(SwipeTutorialTest, EnabledInItsFirstFrameTheHintKeepsItsHand) {
  engine::SceneObject& root = world.CreateObject("NewWound");
  SwipeTutorial& fresh = root.AddComponent<SwipeTutorial>();
  engine::SceneObject& freshHand = world.CreateObject("Hand", &root);
  fresh.hand = freshHand.transform;
  // Enable comes before the component has had a frame, so that first frame must not hide the hand
  // again.
  fresh.Enable(true, top->transform, bottom->transform);
  world.Step();  // its first frame
  EXPECT_TRUE(freshHand.ActiveSelf());
}

}  // namespace

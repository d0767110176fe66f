/*
 * Checks the row of stage icons and the bar behind it: how they are laid out when a level loads,
 * and how they change as its stages are played. The fixture builds a scene from a list of stage
 * kinds, and its small readers turn the panel's indicators into plain lists of states and
 * positions that can be compared whole. An icon goes from Passive to Active to Done. A stage's end
 * marks its own icon at once, while the next icon lights up only when the next stage begins, so
 * the tests look both before and after that wait.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/StageIndicator.h"
#include "tests/game/ui/UiWorld.h"

namespace {

using Orvanta::EOperationType;
using Orvanta::UI::StageIndicator;
using IconState = StageIndicator::EState;

constexpr EOperationType Slice = EOperationType::Slice;
constexpr EOperationType Stitch = EOperationType::Stitch;

class LevelProgressTest : public UiWorld {
 protected:
  void LoadLevelOf(std::vector<EOperationType> stages) {
    BuildScene({MakeLevel("Level1", std::move(stages))}, 0, INGAME);
    manager->LoadLevel();
    Step();
  }
  void StartLevel() { Tap(*ingameScreen, "normalMenu/startButton"); }

  std::vector<StageIndicator*> Icons() const {
    std::vector<StageIndicator*> icons;
    // The panel's references can be empty once an icon is destroyed. Such an entry becomes a null
    // pointer instead of being left out, so the remaining icons keep their stage index.
    for (const auto& object : panel->Indicators())
      icons.push_back(object.Get() ? object->GetComponent<StageIndicator>() : nullptr);
    return icons;
  }
  std::vector<IconState> States() const {
    std::vector<IconState> states;
    // A missing icon reads as None, so a comparison of the whole row fails on it instead of
    // following a null pointer.
    for (const StageIndicator* icon : Icons()) states.push_back(icon ? icon->state : IconState::None);
    return states;
  }
  std::vector<float> IconXs() const {
    std::vector<float> xs;
    for (const StageIndicator* icon : Icons())
      xs.push_back(icon->gameObject.GetComponent<engine::RectTransform>()->anchoredPosition.x);
    return xs;
  }
  const engine::SceneObject& BarObject() const { return panel->levelProgressBar->gameObject; }
  float BarWidth() const { return BarObject().GetComponent<engine::RectTransform>()->Size().x; }
  float Fill() const { return bar->fill->fillAmount; }
  float PanelAlpha() const { return At(*ingameScreen, "levelIndicator").GetComponent<engine::CanvasGroup>()->alpha; }
  // The next stage begins a second after the previous one ends.
  void PlayStageAndWait() {
    PlayStage();
    // The quarter second beyond the one second wait puts the checks clearly after the next stage's
    // start.
    StepSeconds(1.25f);
  }
};

TEST_F(LevelProgressTest, RowIsCentredAndTheBarJoinsTheFirstAndLastIcons) {
  // The authored icon is 150 units wide: the spacing s is 100 and the icons stand 2s apart.
  struct Case {
    std::vector<EOperationType> stages;
    std::vector<float> xs;
    bool barShown;
    float barWidth;
  };
  // For n stages the row begins at -100 * (n - 1) and steps by 200, and the bar is 200 * (n - 1)
  // wide. Three stages give -200, 0 and 200 with a bar of 400. A single stage has no second icon
  // to join, so its bar is hidden and its width is not checked.
  const std::vector<Case> cases = {
      {{Slice}, {0.0f}, false, 0.0f},
      {{Slice, Stitch}, {-100.0f, 100.0f}, true, 200.0f},
      {{Slice, Stitch, Slice}, {-200.0f, 0.0f, 200.0f}, true, 400.0f},
      {{Slice, Stitch, Slice, Stitch}, {-300.0f, -100.0f, 100.0f, 300.0f}, true, 600.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stages.size());
    TearDown();
    SetUp();
    LoadLevelOf(c.stages);
    EXPECT_EQ(IconXs(), c.xs);
    EXPECT_EQ(BarObject().ActiveSelf(), c.barShown);
    if (c.barShown) {
      EXPECT_FLOAT_EQ(BarWidth(), c.barWidth);
    }
    EXPECT_EQ(States().front(), IconState::Active);
    for (size_t i = 1; i < c.stages.size(); ++i) EXPECT_EQ(States()[i], IconState::Passive);
  }
}

TEST_F(LevelProgressTest, EachIconShowsTheIconOfItsStageKind) {
  LoadLevelOf({Stitch, Slice, EOperationType::Vacuum});  // the vacuum's icon is not on the screen yet
  const auto icons = Icons();
  // Each indicator has an active and a passive view with an icon of its own. Only the first stage
  // is active after a load, so the other two are read from their passive view.
  EXPECT_EQ(At(icons[0]->gameObject, "active/Icon").GetComponent<engine::Image>()->sprite->name, "Stage/Stitch");
  EXPECT_EQ(At(icons[1]->gameObject, "passive/Icon").GetComponent<engine::Image>()->sprite->name, "Stage/Slice");
  EXPECT_EQ(At(icons[2]->gameObject, "passive/Icon").GetComponent<engine::Image>()->sprite->name, "Stage/Vacuum");
  EXPECT_EQ(icons[0]->operationType, Stitch);
  EXPECT_EQ(icons[2]->operationType, EOperationType::Vacuum);
}

TEST_F(LevelProgressTest, PanelStaysInvisibleUntilTheLevelStarts) {
  LoadLevelOf({Slice, Stitch});
  // The panel is hidden by its group's alpha, not by switching the object off, so a check of
  // active flags alone would not notice the difference.
  EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
  StartLevel();
  EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
}

TEST_F(LevelProgressTest, IconsFollowTheStagesAndTheDoneMarkFliesIn) {
  LoadLevelOf({Slice, Stitch});
  StartLevel();
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Active, IconState::Passive}));

  PlayStage();
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Done, IconState::Passive}));
  const StageIndicator& first = *Icons()[0];
  const engine::RectTransform& mark = *first.doneRectTransform;
  EXPECT_TRUE(mark.gameObject.ActiveSelf());
  // The position is relative to the icon. With two stages the first icon stands at -100, so an x
  // of 100 brings the mark back to the middle of the row.
  EXPECT_EQ(mark.anchoredPosition, engine::Vec2(100.0f, -900.0f)) << "below the panel's centre";
  EXPECT_TRUE(first.passive->gameObject.ActiveSelf());
  EXPECT_FALSE(first.active->gameObject.ActiveSelf());

  StepSeconds(1.25f);  // the next stage has begun and the mark is on its way
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Done, IconState::Active}));
  StepSeconds(0.5f);
  EXPECT_EQ(mark.anchoredPosition, first.doneStartPos) << "the mark rests on its icon";
}

TEST_F(LevelProgressTest, BarFillsStageByStage) {
  struct Case {
    std::vector<EOperationType> stages;
    std::vector<float> fills;  // after each stage
  };
  // The bar spans the gaps between icons, so after k of n stages it is filled to k / (n - 1) and
  // stops at 1. Four stages have three gaps: 1/3, 2/3, 1, and the last stage adds nothing. Two
  // stages have one gap, which is full after the first.
  const std::vector<Case> cases = {
      {{Slice, Stitch}, {1.0f, 1.0f}},
      {{Slice, Stitch, Slice, Stitch}, {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stages.size());
    TearDown();
    SetUp();
    LoadLevelOf(c.stages);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    StartLevel();
    for (size_t i = 0; i < c.fills.size(); ++i) {
      PlayStageAndWait();
      EXPECT_FLOAT_EQ(Fill(), c.fills[i]) << "after stage " << i;
    }
    EXPECT_EQ(levelCompletions, 1);
  }
}

TEST_F(LevelProgressTest, TwoStagesOfOneKindLightUpOneAfterTheOther) {
  // The first and third stages share a kind, so this fails if an icon is matched to a finished
  // stage by its kind instead of its place in the row.
  LoadLevelOf({Slice, Stitch, Slice});
  StartLevel();
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Active, IconState::Passive, IconState::Passive}));
  PlayStageAndWait();
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Done, IconState::Active, IconState::Passive}))
      << "the later slicing stage is not done yet";
  PlayStageAndWait();
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Done, IconState::Done, IconState::Active}));
  PlayStage();
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Done, IconState::Done, IconState::Done}));
}

TEST_F(LevelProgressTest, LoadingANewLevelWhileAMarkFliesRebuildsTheRow) {
  BuildScene({MakeLevel("Level1", {Slice}), MakeLevel("Level2", {Stitch, Slice})}, 0, INGAME);
  manager->LoadLevel();
  Step();
  StartLevel();
  PlayStage();  // the level is complete; its mark is still flying
  // Held as a copy, not as a reference into the panel's list, because that list is rebuilt by the
  // next load. The copy turns empty when the icon is destroyed, which is what the test checks.
  const engine::Ref<engine::SceneObject> old = panel->Indicators().front();
  ASSERT_EQ(States(), std::vector<IconState>{IconState::Done});

  manager->LoadLevel();
  Step();
  EXPECT_FALSE(old) << "the old icon went with its level";
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Active, IconState::Passive}));
  EXPECT_EQ(Icons()[0]->operationType, Stitch);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
  StepSeconds(2.0f);  // the old mark's pending move has nothing left to move
  EXPECT_EQ(States(), (std::vector<IconState>{IconState::Active, IconState::Passive}));
}

TEST_F(LevelProgressTest, VipLevelsHideTheRowUntilTheAdStartsThem) {
  BuildScene({MakeLevel("Vip1", {Slice}, true)}, 0, INGAME);
  manager->LoadLevel();
  Step();
  EXPECT_FALSE(Shown(*ingameScreen, "levelIndicator"));
  EXPECT_EQ(States(), std::vector<IconState>{IconState::Active}) << "built all the same";
}

}  // namespace

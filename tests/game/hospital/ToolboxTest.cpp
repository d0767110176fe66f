/*
 * Levels with unlock rewards are played through the real menus, and the tests follow a tool from
 * the win menu's percentage to the saved list, the popup and the shelf. A reward of 100 is saved
 * when the level completes; the popup waits until the hospital comes up. From there the player
 * either continues, which lights the tool, or takes the offered skin, which also shows it in a
 * close-up. The toolbox reads its saved text while the world is built, so a test stores such
 * values before BuildWorld.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "content/hospital/ToolboxBuilder.h"
#include "content/tools/ToolBuilder.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "game/hospital/toolbox/NewItemUnlockPopup.h"
#include "game/hospital/toolbox/ToolboxController.h"
#include "game/hospital/toolbox/ToolboxItem.h"
#include "game/tools/ToolManager.h"
#include "game/ui/ToolUnlockProgress.h"
#include "tests/game/ui/UiWorld.h"

using namespace Orvanta;
using namespace Orvanta::Hospital::Toolbox;

namespace {

using EOperationType::Slice;

// The level flow with its win menu, the tool manager with the game's skins and the toolbox as
// the scene builder makes it. Levels are played by taps and left through no thanks, so that the
// hospital comes up as it does for a player.
class ToolboxTest : public UiWorld {
 protected:
  using Rewards = std::vector<LevelCompleteReward>;

  void SetUp() override {
    UiWorld::SetUp();
    analytics.groups["new_tool_skin"] = "1";
  }

  // One one-stage level per reward list; the toolbox wakes with whatever "toolbox_data" holds.
  void BuildWorld(const std::vector<Rewards>& rewards) {
    std::vector<std::shared_ptr<Level>> levels;
    for (size_t i = 0; i < rewards.size(); ++i) {
      levels.push_back(MakeLevel("Level" + std::to_string(i + 1), {Slice}));
      // The lists are in order of play: the first belongs to Level1, the next to Level2.
      levels.back()->completeRewards = rewards[i];
    }
    BuildScene(levels, 0, INGAME | WIN);
    progress = &At(*winScreen, "WinMenu/toolProgress").AddComponent<UI::ToolUnlockProgress>();
    progress->Bind(*winScreen);
    tools = &content::ToolBuilder::BuildToolManager(*world, nullptr);
    hospital = &world->CreateObject("Hospital");
    content::ToolboxBuilder::Build(*world, *hospital);
    toolbox = hospital->GetComponentInChildren<ToolboxController>();
    popup = hospital->GetComponentInChildren<NewItemUnlockPopup>(true);
    // ASSERT macros return from the function they stand in and need it to be void, so the parts
    // are handed over in members and not as a result.
    ASSERT_TRUE(toolbox && popup);
    Step();
  }

  // Plays the next level and waits for its win menu.
  void FinishLevel() {
    // The counter runs on through the whole test, so the check compares it with its value before
    // this level.
    const int before = levelCompletions;
    manager->LoadLevel();
    Step();
    Tap(*ingameScreen, "normalMenu/startButton");
    PlayStage();
    ASSERT_EQ(levelCompletions, before + 1);
    StepSeconds(1.5f);
  }
  // Takes the plain reward: the hospital comes up, behind the level-end interstitial if one shows.
  void LeaveWinMenu() {
    StepSeconds(2.0f);
    Tap(*winScreen, "WinMenu/noThanksButton");
    StepSeconds(0.25f);
    // Without an interstitial, as when the fill is 0, the hospital is already in view and there is
    // nothing to close.
    if (!ads->IsShowingAd()) return;
    // The ad has to run for its close time before it can be closed; the quarter second is a
    // margin.
    StepSeconds(ads->settings.interstitialCloseSeconds + 0.25f);
    CloseAd();
  }
  void PlayLevelToTheHospital() {
    FinishLevel();
    LeaveWinMenu();
  }

  // The "<absent>" default tells a key that was never written from a stored empty list, which
  // would be "[]".
  std::string Stored() const { return engine::SettingsStore::Instance().GetString("toolbox_data", "<absent>"); }
  void Store(const std::string& text) { engine::SettingsStore::Instance().SetString("toolbox_data", text); }
  // -1 stands for a key that was never written; the stored skin indices start at 0.
  int StoredInt(const std::string& key) const { return engine::SettingsStore::Instance().GetInt(key, -1); }
  bool PopupShown() const { return popup->gameObject.ActiveInHierarchy(); }
  engine::SceneObject& PopupPart(const char* name) const { return At(popup->gameObject, name); }
  std::string PopupTitle() const { return popup->_unlockedItemName->text; }
  bool Lit(EItem item) const { return toolbox->FindItem(item)->IsLit(); }
  int ShelfPriority() const { return toolbox->_toolboxCamera->Priority(); }
  std::string ProgressText() const { return progress->percentText->text; }
  // Counts the captured log lines that contain the fragment, whatever their level.
  int Logged(const std::string& fragment) const {
    const auto& lines = engine::Log::Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
      return l.text.find(fragment) != std::string::npos;
    }));
  }

  // Null until BuildWorld has run. A test that builds a second world gets new pointers here, and
  // those taken from the first must not be kept.
  ToolManager* tools = nullptr;
  engine::SceneObject* hospital = nullptr;
  ToolboxController* toolbox = nullptr;
  NewItemUnlockPopup* popup = nullptr;
  UI::ToolUnlockProgress* progress = nullptr;
};

TEST_F(ToolboxTest, AFreshInstallStartsWithEveryToolGreyedAndWritesNothing) {
  BuildWorld({{{EItem::Scalpel, 50.0f}}});
  EXPECT_TRUE(toolbox->UnlockedItems().empty());
  for (const EItem item : {EItem::Scalpel, EItem::Tweezers, EItem::Coton, EItem::Vacuum, EItem::Ultrasound,
                           EItem::Syringe, EItem::Shaver, EItem::Scissors, EItem::BandAid}) {
    ASSERT_NE(toolbox->FindItem(item), nullptr) << ToString(item) << " has a place on the shelf";
    EXPECT_FALSE(Lit(item)) << ToString(item);
    EXPECT_NE(popup->DisplayObject(item), nullptr) << ToString(item) << " can be presented";
  }
  // Even an empty list would count as writing.
  EXPECT_EQ(Stored(), "<absent>");
  EXPECT_EQ(ShelfPriority(), ToolboxController::RESTING_PRIORITY);
}

TEST_F(ToolboxTest, TheUnlockPercentGrowsOverLevelsAndTheToolIsPresentedAtAHundred) {
  // The percentages are totals set by each level, not amounts to add up: the second level says
  // 100, not another 50.
  BuildWorld({{{EItem::Scalpel, 50.0f}}, {{EItem::Scalpel, 100.0f}}});
  FinishLevel();
  EXPECT_EQ(ProgressText(), "50%");
  EXPECT_EQ(progress->caption->text, "NEW TOOL");
  // The bar is an animation and needs this extra time to reach 0.5.
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(progress->fill->fillAmount, 0.5f) << "the bar fills up to the level's percent";
  LeaveWinMenu();
  EXPECT_FALSE(PopupShown()) << "half way, nothing is unlocked";
  EXPECT_EQ(Stored(), "<absent>");

  FinishLevel();
  EXPECT_EQ(ProgressText(), "100%");
  EXPECT_EQ(progress->caption->text, "UNLOCKED!");
  EXPECT_EQ(Stored(), "[1]") << "saved with the level's completion, before the hospital";
  EXPECT_FALSE(PopupShown()) << "presented only when the hospital comes up";
  LeaveWinMenu();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup->Presented(), EItem::Scalpel);
  EXPECT_EQ(PopupTitle(), "SCALPEL");
  EXPECT_EQ(popup->SelectedItem(), popup->DisplayObject(EItem::Scalpel));
  EXPECT_TRUE(popup->SelectedItem()->ActiveSelf());
  // The stored index is that of the next offer, so it is one ahead of the skin just shown.
  EXPECT_EQ(StoredInt("LastDisplayedSkinIndexScalpel"), 1) << "the first offer is skin 0; the next will be 1";
}

TEST_F(ToolboxTest, TapToContinueFadesInAfterThreeSecondsAndLightsTheToolAtOnce) {
  ads->settings.fill = 0.0f;  // no interstitial covers the popup's first seconds
  BuildWorld({{{EItem::Syringe, 100.0f}}});
  PlayLevelToTheHospital();
  ASSERT_TRUE(PopupShown());
  const engine::Text& tapText = *At(PopupPart("_tapToContinueButton"), "Label").GetComponent<engine::Text>();
  // Up to 0.25 s has already passed in LeaveWinMenu, so this reaches at most 3 s, where the fade
  // is about to begin. The 1.5 s after it covers the whole fade.
  StepSeconds(2.75f);
  EXPECT_LT(tapText.color.a, 0.05f);
  StepSeconds(1.5f);
  EXPECT_GT(tapText.color.a, 0.99f);
  // The tool's forward direction stays (0, 0, 1) while it is not turned. The check adds how far x
  // and z have moved away from that.
  const engine::Vec3 turned = popup->SelectedItem()->transform.LocalRotation() * engine::Vec3(0, 0, 1);
  EXPECT_GT(std::abs(turned.x) + std::abs(turned.z - 1.0f), 0.1f) << "the tool turns while it is shown";

  Tap(PopupPart("_tapToContinueButton"));
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(Lit(EItem::Syringe));
  EXPECT_EQ(ShelfPriority(), ToolboxController::RESTING_PRIORITY) << "no close-up without the ad";
  EXPECT_EQ(StoredInt("CurrentIndexSyringe"), -1) << "a tap on continue never changes the skin in use";
  EXPECT_EQ(toolbox->PendingItem(), EItem::None);
  EXPECT_EQ(Stored(), "[6]");
}

TEST_F(ToolboxTest, AToolReachingAHundredAgainIsListedOnceAndOfferedInItsNextSkin) {
  // The rewards unlock 1, then 3, then 1 again. The stored list ends as [1,3], while the popup's
  // own list keeps all three presentations.
  BuildWorld({{{EItem::Scalpel, 100.0f}}, {{EItem::Tweezers, 100.0f}}, {{EItem::Scalpel, 100.0f}}});
  for (int level = 0; level < 3; ++level) {
    PlayLevelToTheHospital();
    ASSERT_TRUE(PopupShown()) << "level " << level + 1;
    // Past the three seconds and the start of the fade, so the continue button is there to tap.
    StepSeconds(3.5f);
    Tap(PopupPart("_tapToContinueButton"));
  }
  EXPECT_EQ(Stored(), "[1,3]");
  EXPECT_EQ(popup->UnlockedItemList(), (std::vector<EItem>{EItem::Scalpel, EItem::Tweezers, EItem::Scalpel}));
  EXPECT_EQ(StoredInt("LastDisplayedSkinIndexScalpel"), 2) << "offered skin 0, then skin 1";
}

TEST_F(ToolboxTest, GetItTakesTheSkinWithTheAdAndRevealsItOnTheShelf) {
  // With 1 stored the offer is the second skin, so the checks can tell it from a default of 0.
  engine::SettingsStore::Instance().SetInt("LastDisplayedSkinIndexScalpel", 1);
  BuildWorld({{{EItem::Scalpel, 100.0f}}});
  PlayLevelToTheHospital();
  ASSERT_TRUE(PopupShown());
  // Half a second is enough for this button; it does not wait the three seconds of tap to
  // continue.
  StepSeconds(0.5f);
  Tap(PopupPart("_getItButton"));
  ASSERT_TRUE(ads->IsShowingAd());
  EXPECT_FALSE(popup->_tapToContinueButton->interactable) << "nothing else is taken while the ad runs";
  // The rewarded ad has to run its full length before it is closed.
  StepSeconds(REWARDED_SECONDS + 0.25f);
  CloseAd();
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(StoredInt("CurrentIndexScalpel"), 1) << "the offered skin is the one in use";
  // The addresses are compared, so the tool in use must be that very entry of the skin table, not
  // an equal copy.
  EXPECT_EQ(tools->GetOwndItem(EItem::Scalpel), &tools->FindSkinData(EItem::Scalpel)->skins[1]);

  // From here the times add up from the closing of the ad. At 0.25 s the shelf's view is up, at
  // 1.25 s the close-up with the tool still dark, at 2 s the tool is lit with its particles, and
  // at 4 s the close-up is over and the back button shows.
  StepSeconds(0.25f);
  EXPECT_EQ(ShelfPriority(), ToolboxController::REVEAL_PRIORITY) << "the shelf's view 0.2 s after the ad";
  ToolboxItem& scalpel = *toolbox->FindItem(EItem::Scalpel);
  ASSERT_NE(scalpel.SkinObject(), nullptr);
  // The shelf must show the object of the taken skin; "Candy" is part of that skin's object name.
  EXPECT_NE(scalpel.SkinObject()->name.find("Candy"), std::string::npos) << "the shelf shows the new skin";
  StepSeconds(1.0f);
  EXPECT_EQ(scalpel._virtualCamera->Priority(), ToolboxItem::CLOSE_UP_PRIORITY);
  EXPECT_FALSE(scalpel._gradientObj->ActiveSelf());
  StepSeconds(0.75f);
  EXPECT_TRUE(scalpel._gradientObj->ActiveSelf());
  EXPECT_TRUE(scalpel._particles->ActiveSelf());
  EXPECT_TRUE(scalpel.IsLit());
  EXPECT_FALSE(toolbox->_backButton->gameObject.ActiveSelf());
  StepSeconds(2.0f);
  EXPECT_EQ(scalpel._virtualCamera->Priority(), ToolboxItem::RESTING_PRIORITY);
  EXPECT_FALSE(scalpel._particles->ActiveSelf());
  // An ASSERT, because the Escape below has nothing to press without this button.
  ASSERT_TRUE(toolbox->_backButton->gameObject.ActiveSelf()) << "the way back once the close-up ends";

  world->input.PushKeyDown(engine::EKey::Escape);
  Step();
  EXPECT_EQ(ShelfPriority(), ToolboxController::RESTING_PRIORITY) << "Escape presses the back button";
  EXPECT_FALSE(toolbox->_backButton->gameObject.ActiveSelf());
}

TEST_F(ToolboxTest, WithoutAnAdToShowGetItStillTakesTheSkin) {
  // No ad can be filled, so the tap takes the skin at once and closes the popup.
  ads->settings.fill = 0.0f;
  engine::SettingsStore::Instance().SetInt("LastDisplayedSkinIndexTweezers", 2);
  BuildWorld({{{EItem::Tweezers, 100.0f}}});
  PlayLevelToTheHospital();
  ASSERT_TRUE(PopupShown());
  StepSeconds(0.5f);
  Tap(PopupPart("_getItButton"));
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(StoredInt("CurrentIndexTweezers"), 2) << "the ad's outcome does not matter";
  // Four seconds cover the whole reveal, as timed in the test above.
  StepSeconds(4.0f);
  EXPECT_TRUE(Lit(EItem::Tweezers));
}

TEST_F(ToolboxTest, EscapeClosesThePopupLikeTapToContinue) {
  BuildWorld({{{EItem::BandAid, 100.0f}}});
  PlayLevelToTheHospital();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupTitle(), "BAND-AID") << "a tool without skins shows its own model";
  // Escape is pressed without first waiting for the continue button to fade in.
  world->input.PushKeyDown(engine::EKey::Escape);
  Step();
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(Lit(EItem::BandAid));
}

TEST_F(ToolboxTest, ALevelLoadedWhileTheShelfIsInViewHandsTheViewBack) {
  BuildWorld({{{EItem::Scalpel, 100.0f}}, {{EItem::Scalpel, 50.0f}}});
  PlayLevelToTheHospital();
  StepSeconds(0.5f);
  Tap(PopupPart("_getItButton"));
  StepSeconds(REWARDED_SECONDS + 0.25f);
  CloseAd();
  // After the close-up the shelf stays in view until something hands the view back. The ASSERT
  // makes sure the test starts from there.
  StepSeconds(4.0f);
  ASSERT_EQ(ShelfPriority(), ToolboxController::REVEAL_PRIORITY);
  manager->LoadLevel();  // play, pressed before back
  Step();
  EXPECT_EQ(ShelfPriority(), ToolboxController::RESTING_PRIORITY);
  EXPECT_FALSE(toolbox->_backButton->gameObject.ActiveSelf());
}

TEST_F(ToolboxTest, RewardsThatUnlockNothingChangeNothing) {
  // Four ways to unlock nothing: no reward, 99.9 which falls short of 100, a full reward in second
  // place where only the first counts, and a full reward for no tool.
  BuildWorld(
      {{}, {{EItem::Scalpel, 99.9f}}, {{EItem::Scalpel, 50.0f}, {EItem::Syringe, 100.0f}}, {{EItem::None, 100.0f}}});
  // The third level shows the bar for its first reward, the scalpel at 50, though the syringe
  // behind it is at 100.
  const bool barShown[] = {false, true, true, false};  // the bar tells of a tool only
  for (int level = 0; level < 4; ++level) {
    FinishLevel();
    EXPECT_EQ(At(progress->gameObject, "Card").ActiveInHierarchy(), barShown[level]) << "level " << level + 1;
    LeaveWinMenu();
    EXPECT_FALSE(PopupShown()) << "level " << level + 1;
  }
  EXPECT_EQ(Stored(), "<absent>");
  EXPECT_TRUE(toolbox->UnlockedItems().empty());
}

TEST_F(ToolboxTest, SavedToolsAreLitAtStartAndUnreadableDataIsKeptUntilTheNextUnlock) {
  struct Case {
    const char* stored;
    std::vector<EItem> lit;
    int warnings;
  };
  // The text cut short still gives both tools, yet it logs a warning like the one that is no list.
  const Case cases[] = {
      {"[1,6]", {EItem::Scalpel, EItem::Syringe}, 0},
      {"[1,6", {EItem::Scalpel, EItem::Syringe}, 1},
      {"not a list", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each row needs a fresh store, log and world, so the fixture is taken down and set up again
    // within the test. The framework's own SetUp and TearDown pair with the first and the last of
    // these calls.
    TearDown();
    SetUp();
    // Stored before the world is built, since the toolbox reads it only while it wakes.
    Store(c.stored);
    BuildWorld({{{EItem::Tweezers, 100.0f}}});
    EXPECT_EQ(toolbox->UnlockedItems(), c.lit);
    for (const EItem item : {EItem::Scalpel, EItem::Syringe, EItem::Tweezers})
      EXPECT_EQ(Lit(item), std::find(c.lit.begin(), c.lit.end(), item) != c.lit.end()) << ToString(item);
    EXPECT_EQ(Stored(), c.stored) << "reading never rewrites the stored text";
    EXPECT_EQ(Logged("ToolboxController"), c.warnings);

    // The win menu is not left: the tool joins the list when the level completes, without the
    // hospital coming up.
    FinishLevel();
    std::vector<EItem> expected = c.lit;
    expected.push_back(EItem::Tweezers);
    EXPECT_EQ(toolbox->UnlockedItems(), expected);
  }
  // Only the last row's store is left here, the one with "not a list". The list was empty, so the
  // new text holds the tweezers alone.
  EXPECT_EQ(Stored(), "[3]") << "the unreadable text gives way to the list on the next unlock";
}

}  // namespace

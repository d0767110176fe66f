/*
 * Checks the debug menu's jump to a level: the typed text is parsed, a good number is stored and
 * the scene reloaded, a bad one leaves the stored level alone and shows a message. The number
 * parser is tested by itself against a list of 40; the rest taps through the built screen over
 * three levels. Levels are typed from 1 but stored from 0, so typing 3 stores 2.
 */
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "game/ui/DebugMenu.h"
#include "tests/game/ui/UiWorld.h"

using namespace Orvanta;
using UI::DebugMenu;

namespace {

TEST(DebugMenuNumberTest, TakesOnlyWholeNumbersOfTheList) {
  struct Case {
    const char* text;
    int number;  // 0: refused
    const char* why;
  };
  // A run of digits too long for an int is still refused as a level outside the list, not as text
  // that is no number, and spaces round a number are dropped.
  const Case cases[] = {
      {"1", 1, ""},
      {" 12 ", 12, ""},
      {"40", 40, ""},
      {"0", 0, "no level 0: choose 1 to 40"},
      {"-1", 0, "no level -1: choose 1 to 40"},
      {"41", 0, "no level 41: choose 1 to 40"},
      {"99999999999999999999", 0, "no level 99999999999999999999: choose 1 to 40"},
      {"", 0, "not a whole number: \"\""},
      {"abc", 0, "not a whole number: \"abc\""},
      {"1.5", 0, "not a whole number: \"1.5\""},
      {"3x", 0, "not a whole number: \"3x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const std::optional<int> number = DebugMenu::ParseLevelNumber(c.text, 40, why);
    EXPECT_EQ(number.value_or(0), c.number);
    EXPECT_EQ(why, c.why);
  }
}

// The debug menu on its screen over three levels; a reload of the scene is counted, not run.
class DebugMenuTest : public UiWorld {
 protected:
  void BuildMenu() {
    BuildScene(
        {MakeLevel("Level1", {Orvanta::EOperationType::Slice}), MakeLevel("Level2", {Orvanta::EOperationType::Slice}),
         MakeLevel("Level3", {Orvanta::EOperationType::Slice})},
        1, INGAME);
    world->sceneBuilder = [this](engine::World&) { ++reloads; };
    screen = &content::ScreenBuilder::Build(*world, "debug_menu");
    menu = &screen->AddComponent<DebugMenu>();
    menu->Bind(*screen);
    Step();
  }
  bool PanelShown() const { return menu->menu->ActiveSelf(); }
  // Starts by opening the panel, so one left open by a refusal has to be closed first. Once a
  // number is accepted the menu is gone, and `menu` must not be used until BuildMenu sets it
  // again.
  void Load(const std::string& typed) {
    Tap(*screen, "debugMenuButton");
    menu->levelNumberField->SetText(typed);
    Tap(*screen, "menu/Card/loadButton");
  }
  int StoredLevel() const { return engine::SettingsStore::Instance().GetInt("LastPlayedLevel", -100); }

  engine::SceneObject* screen = nullptr;
  DebugMenu* menu = nullptr;
  int reloads = 0;
};

TEST_F(DebugMenuTest, ANumberOfTheListStartsTheGameAgainAtThatLevel) {
  struct Case {
    const char* typed;
    int stored;
  };
  for (const Case c : {Case{"3", 2}, Case{"1", 0}}) {
    SCOPED_TRACE(c.typed);
    reloads = 0;
    BuildMenu();
    EXPECT_FALSE(PanelShown());
    const engine::Ref<DebugMenu> before(menu);
    Load(c.typed);
    EXPECT_EQ(StoredLevel(), c.stored);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(before) << "the scene went with the reload";
  }
}

TEST_F(DebugMenuTest, ANumberOutsideTheListIsRefusedWithAMessageAndChangesNothing) {
  BuildMenu();
  for (const char* typed : {"0", "-1", "4", "two"}) {
    SCOPED_TRACE(typed);
    Load(typed);
    // The stored level stays at 1, the number BuildMenu passes for the scene; an accepted 4 would
    // have stored 3.
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(menu->message->text.empty()) << "the tester is told why";
    Tap(*screen, "menu/Card/debugMenuBackButton");
    EXPECT_FALSE(PanelShown());
  }
  // Closing the panel does not clear the message: the last refusal, for `two`, can still be read.
  EXPECT_EQ(menu->message->text, "not a whole number: \"two\"");
}

TEST_F(DebugMenuTest, ClosesWhenALevelLoadsAndOnEscape) {
  BuildMenu();
  Tap(*screen, "debugMenuButton");
  ASSERT_TRUE(PanelShown());
  manager->LoadLevel();
  Step();
  EXPECT_FALSE(PanelShown());
  Tap(*screen, "debugMenuButton");
  world->input.PushKeyDown(engine::EKey::Escape);
  Step();
  EXPECT_FALSE(PanelShown());
}

TEST_F(DebugMenuTest, OpensTheAbTestPanel) {
  BuildMenu();
  Tap(*screen, "debugMenuButton");
  Tap(*screen, "menu/Card/showABButton");
  EXPECT_EQ(analytics.abPanelShows, 1);
}

}  // namespace

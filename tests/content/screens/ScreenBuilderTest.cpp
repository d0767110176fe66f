/*
 * Builds the listed screens and many small or broken descriptors, then checks the object trees,
 * names, styles, errors and clicks that come out. A test builds a screen, looks at it and destroys
 * it before the next, so that one screen cannot cover another or take its taps. Error tests expect
 * a ContentError that carries the file and the path of the field. The test of error files works
 * without the fixture, since it writes a resource folder of its own and points the resource root
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/screens/ScreenStyle.h"
#include "engine/resources/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/content/screens/ScreenFixture.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using content::ScreenBuilder;

namespace {

// Used both as names for Build and as file names under "Screens/". A row in the table of bound
// elements is looked at only if its screen is listed here, so a new screen has to be added here as
// well.
const char* const SCREENS[] = {"ingame_menu", "win_menu", "tutorial", "hospital"};

class ScreenBuilderTest : public screentest::ScreenFixture {};

// Lets a table row say which component it expects, since a type cannot be stored in a row.
enum class EHas { Rect, Group, Canvas, Image, Text, Button };

bool Has(const SceneObject& object, EHas what) {
  switch (what) {
    case EHas::Rect: return object.GetComponent<RectTransform>() != nullptr;
    case EHas::Group: return object.GetComponent<CanvasGroup>() != nullptr;
    case EHas::Canvas: return object.GetComponent<Canvas>() != nullptr;
    case EHas::Image: return object.GetComponent<Image>() != nullptr;
    case EHas::Text: return object.GetComponent<Text>() != nullptr;
    case EHas::Button: return object.GetComponent<Button>() != nullptr;
  }
  // Reached only for a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new enumerator has no case.
  return false;
}

TEST_F(ScreenBuilderTest, EveryScreenBuildsAsACanvasWithTheElementsGameCodeBindsTo) {
  struct Case {
    const char* screen;
    const char* path;
    EHas has;
  };
  // The paths game code looks up. Renaming an element in a screen file has to go together with the
  // code that binds to it, and with its row here.
  const Case cases[] = {
      {"ingame_menu", "vipMenu", EHas::Rect},
      {"ingame_menu", "normalMenu", EHas::Rect},
      {"ingame_menu", "levelIndicator", EHas::Group},
      {"ingame_menu", "normalMenu/startButton", EHas::Button},
      {"ingame_menu", "vipMenu/adVipButton", EHas::Button},
      {"ingame_menu", "vipMenu/skipVipButton", EHas::Button},
      {"ingame_menu", "vipMenu/headerArea/header", EHas::Image},
      {"ingame_menu", "homeTab/backToMetaGameButton", EHas::Button},
      {"ingame_menu", "levelNumberText", EHas::Text},
      {"ingame_menu", "vipMenu/bonusPanel/vipBonusRewardValueText", EHas::Text},
      {"ingame_menu", "adNotAvailable", EHas::Text},
      {"ingame_menu", "levelIndicator/levelProgressBar", EHas::Image},
      {"ingame_menu", "levelIndicator/levelProgressBar/background", EHas::Image},
      {"ingame_menu", "levelIndicator/levelProgressBar/fill", EHas::Image},
      {"ingame_menu", "levelIndicator/StageIndicator0/passive", EHas::Image},
      {"ingame_menu", "levelIndicator/StageIndicator4/active", EHas::Image},
      {"ingame_menu", "levelIndicator/StageIndicator4/done", EHas::Image},
      {"win_menu", "WinMenu", EHas::Rect},
      {"win_menu", "WinMenu/adMoneyRewardButton", EHas::Button},
      {"win_menu", "WinMenu/claimRewardButton", EHas::Button},
      {"win_menu", "WinMenu/noThanksButton", EHas::Button},
      {"win_menu", "WinMenu/headerTransition", EHas::Image},
      {"win_menu", "WinMenu/headerTransition/headerTextTransition", EHas::Text},
      {"win_menu", "WinMenu/headerTransition/winMenuLevelNumber", EHas::Text},
      {"win_menu", "WinMenu/rewardPanel/levelCompleteMoney", EHas::Text},
      {"win_menu", "WinMenu/crossPromotionRect", EHas::Rect},
      {"win_menu", "rateUsPanel", EHas::Rect},
      {"win_menu", "rateUsPanel/Card/rateYesButton", EHas::Button},
      {"win_menu", "rateUsPanel/Card/rateNoButton", EHas::Button},
      {"win_menu", "rateUsPanel/Card/Stars/rateStar4Button", EHas::Button},
      {"win_menu", "rateUsPanel/Card/Stars/rateStar5Button", EHas::Button},
      {"tutorial", "dragControlTut", EHas::Group},
      {"tutorial", "SwipeTutorial/hand", EHas::Image},
      {"hospital", "_upgradeCanvas", EHas::Canvas},
      {"hospital", "_upgradeCanvas/_loadLevelButton", EHas::Button},
      {"hospital", "_upgradeCanvas/_settingsButton", EHas::Button},
      {"hospital", "UserCoinPanel", EHas::Canvas},
      {"hospital", "UserCoinPanel/CoinPanel/_coinText", EHas::Text},
  };
  for (const char* screen : SCREENS) {
    SceneObject& root = Build(screen);
    EXPECT_NE(root.GetComponent<Canvas>(), nullptr) << screen;
    EXPECT_TRUE(root.ActiveSelf()) << screen;
    for (const Case& c : cases) {
      // Turning one side into a std::string compares the text; two plain char pointers would
      // compare addresses.
      if (std::string(c.screen) != screen) continue;
      const SceneObject* object = ScreenBuilder::Find(root, c.path);
      // Stops the test on a missing element, as the next lines read from it.
      ASSERT_NE(object, nullptr) << screen << ": " << c.path;
      // Takes the part after the last slash: in "vipMenu/adVipButton" the slash is at 7 and the
      // name starts at 8. A path without a slash gives npos, and npos + 1 wraps to 0, so the whole
      // path is the name.
      EXPECT_EQ(object->name, std::string(c.path).substr(std::string(c.path).rfind('/') + 1)) << c.path;
      EXPECT_TRUE(Has(*object, c.has)) << screen << ": " << c.path;
    }
    // Removed at once, so the next screen is built into a world without this one.
    world.DestroyImmediate(root);
  }
}

TEST_F(ScreenBuilderTest, ButtonsCarryTheirIconsAndTheGameTextsReadAsWritten) {
  struct Case {
    const char* screen;
    const char* path;
    const char* sprite;     // of the child "Icon", or null
    const char* textStart;  // of the child "Label" or the text itself, or null
  };
  const Case cases[] = {
      {"ingame_menu", "vipMenu/adVipButton", "Video", nullptr},
      {"win_menu", "WinMenu/adMoneyRewardButton", "Video", nullptr},
      {"ingame_menu", "levelNumberText", nullptr, "LEVEL "},
      {"win_menu", "WinMenu/headerTransition/winMenuLevelNumber", nullptr, "LEVEL "},
      {"win_menu", "WinMenu/rewardPanel/levelCompleteMoney", nullptr, "+"},
      {"ingame_menu", "vipMenu/bonusPanel/vipBonusRewardValueText", nullptr, "+"},
  };
  for (const Case& c : cases) {
    SceneObject& root = Build(c.screen);
    const SceneObject& object = At(root, c.path);
    // A null column means the row makes no claim about it, so each row checks either an icon or a
    // text.
    if (c.sprite) {
      // The path is relative to the button, so the icon has to be its direct child.
      const Image* icon = ScreenBuilder::Find<Image>(object, "Icon");
      ASSERT_NE(icon, nullptr) << c.path;
      EXPECT_EQ(icon->sprite->name, c.sprite) << c.path;
    }
    if (c.textStart) {
      // The rows with a text name the text's own object, so the component is read straight from
      // it.
      const Text* text = object.GetComponent<Text>();
      ASSERT_NE(text, nullptr) << c.path;
      // rfind with start 0 can match only at the very beginning, which makes this a prefix test:
      // "LEVEL 12" gives 0, "MY LEVEL 12" gives npos. The rest of the text, such as the number, is
      // left open.
      EXPECT_EQ(text->text.rfind(c.textStart, 0), 0u) << c.path << ": " << text->text;
    }
    world.DestroyImmediate(root);
  }
}

// Walks the tree checking that siblings differ in name and that each object's path finds it.
void CheckNames(const SceneObject& root, const SceneObject& object, const std::string& path, int& count) {
  // The set is new for each object, so only siblings compete; the same name may appear again at
  // another depth.
  std::set<std::string> names;
  for (const auto& child : object.Children()) {
    EXPECT_TRUE(names.insert(child->name).second) << "two children of '" << path << "' are named " << child->name;
    // Top-level children get no leading slash, matching the paths that game code uses.
    const std::string childPath = path.empty() ? child->name : path + "/" + child->name;
    // Searches from the root each time and compares addresses. If two siblings shared a name, the
    // search could hand back the wrong one.
    EXPECT_EQ(ScreenBuilder::Find(root, childPath), child.get()) << childPath;
    // Counts all the objects below the root over the whole recursion, for the caller's check that
    // there was something to walk.
    ++count;
    CheckNames(root, *child, childPath, count);
  }
}

TEST_F(ScreenBuilderTest, NamesAreUniqueAmongSiblingsAndEveryPathFindsItsObjectShownOrHidden) {
  for (const char* screen : SCREENS) {
    SceneObject& root = Build(screen);
    int count = 0;
    CheckNames(root, root, "", count);
    // Guards against an empty success: a screen with no children would pass the name checks
    // without testing anything.
    EXPECT_GT(count, 3) << screen;
    world.DestroyImmediate(root);
  }
  SceneObject& menu = Build("ingame_menu");
  // The menu starts hidden, yet the next line must find a button inside it, since game code binds
  // to elements before they are shown.
  EXPECT_FALSE(At(menu, "vipMenu").ActiveSelf());
  EXPECT_NE(ScreenBuilder::Find(menu, "vipMenu/adVipButton"), nullptr);
  EXPECT_EQ(ScreenBuilder::Find(menu, "vipMenu/noSuchButton"), nullptr);
  EXPECT_EQ(ScreenBuilder::Find(menu, "startButton"), nullptr);  // paths go through every level
  // An empty path stands for the starting object itself.
  EXPECT_EQ(ScreenBuilder::Find(menu, ""), &menu);
}

// Every "style" a descriptor names, at any depth.
void CollectStyles(const nlohmann::json& node, std::vector<std::string>& out) {
  // A style used twice is added twice, so the caller counts references and not distinct styles.
  if (node.contains("style")) out.push_back(node["style"].get<std::string>());
  if (node.contains("children"))
    for (const nlohmann::json& child : node["children"]) CollectStyles(child, out);
}

TEST_F(ScreenBuilderTest, EveryStyleReferenceResolvesAndEveryStyleBuildsANodeOfItsOwn) {
  const content::ScreenStyle& style = world.Service<content::ScreenStyle>();
  int references = 0;
  for (const char* screen : SCREENS) {
    std::vector<std::string> used;
    // Reads the raw descriptor, where the style names still stand as written.
    CollectStyles(Resources::Read(std::string("Screens/") + screen).Json(), used);
    for (const std::string& name : used) EXPECT_TRUE(style.HasStyle(name)) << screen << " uses " << name;
    references += static_cast<int>(used.size());
  }
  // If the walk stopped finding "style" keys, the loop above would pass with nothing to check;
  // this minimum shows up such a case.
  EXPECT_GT(references, 20);
  // Goes through all the defined styles, so one that no screen uses yet is tested too.
  for (const std::string& name : style.StyleNames()) {
    // The node has only a name and a style, so the style alone must supply the kind and whatever
    // else a node needs. The extra braces around the node make "children" a list with one object
    // in it.
    const nlohmann::json descriptor = {{"name", "Probe"}, {"children", {{{"name", "Node"}, {"style", name}}}}};
    EXPECT_NO_THROW(world.DestroyImmediate(ScreenBuilder::Build(world, JsonReader(descriptor, "probe.json")))) << name;
  }
}

TEST_F(ScreenBuilderTest, ABadDescriptorStopsNamingTheFileAndTheFieldAndLeavesNothingBehind) {
  // `field` is the exact path the error must carry, with list positions counted from 0.
  struct Case {
    const char* json;
    const char* field;
  };
  // Unknown keys are refused and not ignored, which is how a misspelt "fontSzie" comes to light.
  // Of two siblings with the same name the second is blamed. A button's "label" makes a child
  // called "Label", so a child written under that name clashes with it as well.
  const Case cases[] = {
      {R"({"name": "S", "children": [{"kind": "rect"}]})", "children[0].name"},
      {R"({"name": "S", "children": [{"name": "a"}]})", "children[0].kind"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "slider"}]})", "children[0].kind"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "text", "fontSzie": 40}]})", "children[0].fontSzie"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "text", "fontSize": "big"}]})", "children[0].fontSize"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "text", "alignment": "middle"}]})", "children[0].alignment"},
      {R"({"name": "S", "children": [{"name": "a", "style": "fancyButton"}]})", "children[0].style"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "panel", "color": "#12"}]})", "children[0].color"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "panel", "color": "blurple"}]})", "children[0].color"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "rect", "stretch": [1, 2, 3]}]})", "children[0].stretch"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "rect", "appear": {"type": "spin"}}]})",
       "children[0].appear.type"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "rect", "pulse": {"period": 0}}]})",
       "children[0].pulse.period"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "rect"}, {"name": "a", "kind": "rect"}]})",
       "children[1].name"},
      {R"({"name": "S", "children": [{"name": "b", "kind": "button", "label": "OK", "children": [{"name": "Label", "kind": "rect"}]}]})",
       "children[0].children[0].name"},
      {R"({"name": "S", "children": [{"name": "a", "kind": "rect", "children": [{"name": "i", "kind": "image", "sprite": "Nope"}]}]})",
       "children[0].children[0].sprite"},
      {R"({"name": "S", "sortOrder": 3})", "sortOrder"},
  };
  for (const Case& c : cases) {
    // Taken before the attempt, because a build can fail after some objects exist, as with the
    // unknown sprite two levels down. The count must be the same afterwards, so the builder has to
    // remove what it had started.
    const size_t rootsBefore = world.Roots().size();
    try {
      ScreenBuilder::Build(world, JsonReader(nlohmann::json::parse(c.json), "screens/broken.json"));
      // ADD_FAILURE records the failure and carries on, so the remaining cases still run; FAIL
      // would leave the test.
      ADD_FAILURE() << "built " << c.json;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "screens/broken.json") << c.json;
      EXPECT_EQ(e.Field(), c.field) << c.json << ": " << e.what();
    }
    EXPECT_EQ(world.Roots().size(), rootsBefore) << c.json;
  }
}

// A bad value inside a style is reported where it was written: in the style file, under the style.
TEST(ScreenBuilderFiles, ErrorsNameTheScreenFileOrTheStyleFileWhereTheBadValueIs) {
  // The folder is declared first, so it outlives the worlds and the reads below.
  const support::TempFolder folder("screens");
  const std::filesystem::path& root = folder.Path();
  std::filesystem::create_directories(root / "screens");
  std::filesystem::create_directories(root / "ui");
  // Each unnamed stream is destroyed at the end of its statement, which flushes and closes the
  // file before anything reads it.
  std::ofstream(root / "ui/icons.json") << "{}";
  std::ofstream(root / "screens/style.json")
      << R"({"palette": {"ink": "#2b1a3d"}, "styles": {"big": {"kind": "text", "fontSize": "huge"}}})";
  std::ofstream(root / "screens/bad_field.json")
      << R"({"name": "S", "children": [{"name": "p", "kind": "rect", "children": [{"name": "b", "kind": "button", "lipHeight": "tall"}]}]})";
  std::ofstream(root / "screens/bad_style.json") << R"({"name": "S", "children": [{"name": "t", "style": "big"}]})";
  // The text breaks off inside the object, so it fails in parsing, before any field can be looked
  // at.
  std::ofstream(root / "screens/not_json.json") << R"({"name": "S", )";
  // From here until the reset at the end, resource reads go to this folder.
  Resources::SetRoot(root.string());
  struct Case {
    const char* screen;
    const char* line;
  };
  const Case cases[] = {
      {"bad_field", "screens/bad_field.json: field 'children[0].children[0].lipHeight': expected a number"},
      {"bad_style", "screens/style.json: field 'styles.big.fontSize': expected a number"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so nothing that a failed build left in one reaches the next.
    World world;
    try {
      ScreenBuilder::Build(world, c.screen);
      ADD_FAILURE() << c.screen;
    } catch (const ContentError& e) {
      // Compares the whole message, so its form is fixed here too: file, then the quoted field,
      // then the reason.
      EXPECT_STREQ(e.what(), c.line);
    }
  }
  World world;
  try {
    ScreenBuilder::Build(world, "not_json");
    ADD_FAILURE() << "built a file that is not JSON";
  } catch (const ContentError& e) {
    // Only the file name is required, which leaves the wording of the syntax error open.
    EXPECT_NE(std::string(e.what()).find("not_json.json"), std::string::npos) << e.what();
  }
  // Puts the process-wide root back, as later tests in the same program would otherwise read from
  // the temporary folder.
  Resources::SetRoot("");
}

TEST_F(ScreenBuilderTest, ATapAtAButtonsCentreRaisesItsClickUnlessItIsHiddenOrCoveredByAPopup) {
  // `before` brings the screen into the situation under test, and `clicks` is the exact number of
  // clicks one tap must raise.
  struct Case {
    const char* screen;
    const char* button;
    std::function<void(SceneObject& root)> before;
    int clicks;
  };
  // Makes a preparation step that shows one element. It captures the pointer by value, which is
  // fine because the paths are string literals and live as long as the program.
  const auto show = [](const char* path) { return [path](SceneObject& root) { At(root, path).SetActive(true); }; };
  // Swaps the two menus, so the VIP buttons are shown without the normal ones.
  const auto vipLevel = [](SceneObject& root) {
    At(root, "normalMenu").SetActive(false);
    At(root, "vipMenu").SetActive(true);
  };
  const Case cases[] = {
      {"ingame_menu", "normalMenu/startButton", [](SceneObject&) {}, 1},
      {"ingame_menu", "vipMenu/adVipButton", vipLevel, 1},
      {"ingame_menu", "vipMenu/adVipButton", [](SceneObject&) {}, 0},  // its panel is hidden
      {"ingame_menu", "homeTab/backToMetaGameButton", [](SceneObject&) {}, 1},
      {"win_menu", "WinMenu/adMoneyRewardButton", [](SceneObject&) {}, 1},
      {"win_menu", "WinMenu/adMoneyRewardButton", show("rateUsPanel"), 0},  // the popup's scrim takes the tap
      {"win_menu", "rateUsPanel/Card/rateYesButton", show("rateUsPanel"), 1},
      {"win_menu", "rateUsPanel/Card/Stars/rateStar5Button", show("rateUsPanel"), 1},
      {"hospital", "_upgradeCanvas/_loadLevelButton", [](SceneObject&) {}, 1},
      {"hospital", "_upgradeCanvas/_settingsButton", [](SceneObject&) {}, 1},
  };
  for (const Case& c : cases) {
    SceneObject& root = Build(c.screen);
    // Runs before the wait, so that a panel shown here also finishes its pop-in before the
    // button's centre is measured.
    c.before(root);
    StepSeconds(1.0f);  // past every pop-in
    Button& button = *At(root, c.button).GetComponent<Button>();
    int clicks = 0;
    // The handler holds a reference to this iteration's counter. The screen is destroyed before
    // the iteration ends, so the handler does not outlive it.
    button.onClick.Add([&clicks] { ++clicks; });
    // The tap goes to the button's centre even if it is hidden or covered; whatever lies on top
    // there receives it, and the count stays 0.
    Tap(CentreOf(button.gameObject));
    EXPECT_EQ(clicks, c.clicks) << c.screen << ": " << c.button;
    world.DestroyImmediate(root);
  }
}

}  // namespace

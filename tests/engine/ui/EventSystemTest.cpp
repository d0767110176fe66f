/*
 * Feeds pointer, text and key input to small canvases and checks which element is hit, pressed,
 * selected, focused or clicked. Input goes through the fixture's helpers or straight into the
 * world's input queue, and the event system turns it into clicks and selection while frames run.
 * Tests read the results right after a helper returns, so they rely on it having been processed by
 * then. Tables of cases share one world, so each case destroys its canvases before the next builds
 * its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransitionEffect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class EventSystemTest : public uitest::UiFixture {};

// A covers x 100 to 300 and B x 400 to 600, both y 100 to 200. The points below are their centres
// and a spot outside both.
const Vec2 A_MIN(100, 100), B_MIN(400, 100), SIZE(200, 100);
const Vec2 ON_A(200, 150), ON_B(500, 150), EMPTY(800, 1500);

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameElement) {
  struct Case {
    const char* name;
    // A path needs at least two points, since the first and the last are used for press and
    // release.
    std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
    int clicksA, clicksB;
  };
  const Case cases[] = {
      {"tap on A", {ON_A, ON_A}, 1, 0},
      {"press A, release on B", {ON_A, ON_B}, 0, 0},
      {"press A, release on nothing", {ON_A, EMPTY}, 0, 0},
      {"press on nothing, release on A", {EMPTY, ON_A}, 0, 0},
      {"press A, wander off and come back", {ON_A, EMPTY, ON_B, ON_A}, 1, 0},
  };
  for (const Case& c : cases) {
    Canvas& canvas = MakeCanvas();
    int clicksA = 0, clicksB = 0;
    MakeButton(canvas.gameObject, A_MIN, SIZE, clicksA, "A");
    MakeButton(canvas.gameObject, B_MIN, SIZE, clicksB, "B");
    Press(c.path.front());
    // Visits only the points between first and last. A two-point path makes no move at all, so its
    // release arrives at a new place directly; the wandering path moves over EMPTY and then B.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) Move(c.path[i]);
    Release(c.path.back());
    world.Step();
    EXPECT_EQ(clicksA, c.clicksA) << c.name;
    EXPECT_EQ(clicksB, c.clicksB) << c.name;
    // Left in place, this canvas would still lie under the next case's buttons and could take part
    // in its hits.
    world.DestroyImmediate(canvas.gameObject);
  }
}

TEST_F(EventSystemTest, ButtonsThatCannotBeUsedSwallowTapsAndNonBlockingGroupsLetThemThrough) {
  struct Case {
    const char* name;
    std::function<void(Button& top, CanvasGroup& group)> change;
    int topClicks, bottomClicks;
  };
  // What decides is whether the top image is still hit. A button that is merely unusable keeps its
  // image in the way, so neither button is clicked; the last three cases take the image out of the
  // hit test and the tap reaches the bottom button.
  const Case cases[] = {
      {"usable", [](Button&, CanvasGroup&) {}, 1, 0},
      {"button disabled", [](Button& b, CanvasGroup&) { b.SetEnabled(false); }, 0, 0},
      {"not interactable", [](Button& b, CanvasGroup&) { b.interactable = false; }, 0, 0},
      {"group not interactable", [](Button&, CanvasGroup& g) { g.interactable = false; }, 0, 0},
      {"group lets raycasts through", [](Button&, CanvasGroup& g) { g.blocksRaycasts = false; }, 0, 1},
      {"image not a raycast target",
       [](Button& b, CanvasGroup&) { b.gameObject.GetComponent<Image>()->raycastTarget = false; }, 0, 1},
      {"object inactive", [](Button& b, CanvasGroup&) { b.gameObject.SetActive(false); }, 0, 1},
  };
  for (const Case& c : cases) {
    Canvas& canvas = MakeCanvas();
    int topClicks = 0, bottomClicks = 0;
    MakeButton(canvas.gameObject, A_MIN, SIZE, bottomClicks, "Bottom");
    SceneObject& popup = world.CreateObject("Popup", &canvas.gameObject);
    // Filling the canvas gives the popup the same origin, so the same minimum and size put the top
    // button exactly over the bottom one.
    popup.AddComponent<RectTransform>().Stretch();
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    Button& top = MakeButton(popup, A_MIN, SIZE, topClicks, "Top");
    c.change(top, group);
    Tap(ON_A);
    EXPECT_EQ(topClicks, c.topClicks) << c.name;
    EXPECT_EQ(bottomClicks, c.bottomClicks) << c.name;
    world.DestroyImmediate(canvas.gameObject);
  }
}

TEST_F(EventSystemTest, TheSelectionIsTheLastPressedElementAndAPressElsewhereClearsIt) {
  Canvas& canvas = MakeCanvas();
  // One counter serves all three buttons because this test looks only at the selection.
  int clicks = 0;
  Button& a = MakeButton(canvas.gameObject, A_MIN, SIZE, clicks, "A");
  Button& b = MakeButton(canvas.gameObject, B_MIN, SIZE, clicks, "B");
  Button& locked = MakeButton(canvas.gameObject, Vec2(700, 100), SIZE, clicks, "Locked");
  locked.interactable = false;

  EXPECT_EQ(Events().SelectedObject(), nullptr);
  Press(ON_A);
  EXPECT_EQ(Events().SelectedObject(), &a.gameObject);  // selected from the press, before release
  EXPECT_EQ(Events().PressedObject(), &a.gameObject);
  Release(ON_A);
  EXPECT_EQ(Events().SelectedObject(), &a.gameObject);
  EXPECT_EQ(Events().PressedObject(), nullptr);
  Tap(ON_B);
  EXPECT_EQ(Events().SelectedObject(), &b.gameObject);
  Tap(EMPTY);
  EXPECT_EQ(Events().SelectedObject(), nullptr);
  Tap(ON_A);
  // Its centre: it covers x 700 to 900. Pressing it clears the selection of A just as a press on
  // nothing does.
  Tap(Vec2(800, 150));  // the locked button
  EXPECT_EQ(Events().SelectedObject(), nullptr);
  Tap(ON_B);
  // The selection must not keep pointing at a destroyed object, even with no press in between.
  world.DestroyImmediate(b.gameObject);
  EXPECT_EQ(Events().SelectedObject(), nullptr);
}

TEST_F(EventSystemTest, TheHigherSortingOrderIsOnTopAndTiesGoToTheLaterCanvas) {
  struct Case {
    int firstOrder, secondOrder;
    bool firstWins;
  };
  // The third pair is the tie, won by the canvas made later. The last shows that negative orders
  // compare by value: -1 is above -2.
  const Case cases[] = {{5, 0, true}, {0, 5, false}, {3, 3, false}, {-1, -2, true}};
  for (const Case& c : cases) {
    Canvas& first = MakeCanvas(c.firstOrder, "First");
    Canvas& second = MakeCanvas(c.secondOrder, "Second");
    int firstClicks = 0, secondClicks = 0;
    Button& one = MakeButton(first.gameObject, A_MIN, SIZE, firstClicks);
    Button& two = MakeButton(second.gameObject, A_MIN, SIZE, secondClicks);
    Tap(ON_A);
    EXPECT_EQ(firstClicks, c.firstWins ? 1 : 0) << c.firstOrder << " vs " << c.secondOrder;
    EXPECT_EQ(secondClicks, c.firstWins ? 0 : 1) << c.firstOrder << " vs " << c.secondOrder;

    // The lower button is still reported, behind the top one, although it gets no click.
    const std::vector<Graphic*> hits = Events().RaycastAll(ON_A);
    ASSERT_EQ(hits.size(), 2u);
    // Hits are graphics, so the expected entry is the button's image and not the button.
    Graphic* topImage = (c.firstWins ? one : two).gameObject.GetComponent<Image>();
    EXPECT_EQ(hits.front(), topImage);
    world.DestroyImmediate(first.gameObject);
    world.DestroyImmediate(second.gameObject);
  }
}

TEST_F(EventSystemTest, WithinACanvasTheLaterSiblingAndTheChildAreOnTop) {
  Canvas& canvas = MakeCanvas();
  Image& back = MakeImage(canvas.gameObject, Vec2(0), Vec2(1080, 1920), "Back");
  Image& panel = MakeImage(canvas.gameObject, Vec2(50), Vec2(600), "Panel");
  // Its position counts from the panel's corner, so it covers 100 to 200 on screen and the point
  // at 150 lies in all three images.
  Image& icon = MakeImage(panel.gameObject, Vec2(50), Vec2(100), "Icon");
  const std::vector<Graphic*> hits = Events().RaycastAll(Vec2(150, 150));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], &icon);
  EXPECT_EQ(hits[1], &panel);
  EXPECT_EQ(hits[2], &back);
}

TEST_F(EventSystemTest, ANestedCanvasSortsOnItsOwn) {
  Canvas& screen = MakeCanvas(0, "Screen");
  SceneObject& popupRoot = world.CreateObject("Popup", &screen.gameObject);
  popupRoot.AddComponent<RectTransform>();
  Canvas& popup = popupRoot.AddComponent<Canvas>();
  popup.sortingOrder = 5;
  Image& dialog = MakeImage(popupRoot, Vec2(0), Vec2(400), "Dialog");
  // By hierarchy alone this image would be on top, being a later sibling of the popup.
  Image& later = MakeImage(screen.gameObject, Vec2(0), Vec2(400), "LaterSibling");
  const std::vector<Graphic*> hits = Events().RaycastAll(Vec2(100));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], &dialog);  // above the sibling drawn after it, thanks to its own sorting order
  EXPECT_EQ(hits[1], &later);
  // Disabling the nested canvas takes its dialog out of the hits altogether; it doesn't fall back
  // to being sorted with the outer canvas.
  popup.SetEnabled(false);
  EXPECT_EQ(Events().RaycastAll(Vec2(100)), std::vector<Graphic*>{&later});
}

TEST_F(EventSystemTest, TapsStillWorkAfterASceneReload) {
  int clicks = 0;
  // Each reload builds a new canvas and button, while the counter lives outside the scene and adds
  // up over both.
  world.sceneBuilder = [&](World&) {
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
  };
  world.ReloadScene();
  Tap(ON_A);
  world.ReloadScene();
  // The second tap comes after an extra frame, the first straight after the reload, so both
  // moments are covered.
  world.Step();
  Tap(ON_A);
  EXPECT_EQ(clicks, 2);
}

// Records, in its own Update, whether the click it listens to has arrived yet.
class ClickProbe : public Component {
 public:
  // Frame counts are never negative, so -1 stands for a click that has not come.
  long clickFrame = -1;
  long seenInUpdateFrame = -1;
  void OnClick() { clickFrame = GetWorld().time.frameCount; }
  void Update() override {
    // If the click came after this Update, the next one would see a higher frame count and the
    // frame would never be recorded.
    if (clickFrame == GetWorld().time.frameCount) seenInUpdateFrame = clickFrame;
  }
};

TEST_F(EventSystemTest, AClickReachesGameUpdateInTheSameFrame) {
  // The game object comes first, so its Update runs before any user interface component's.
  ClickProbe& probe = world.CreateObject("Game").AddComponent<ClickProbe>();
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
  // Added beside the button's own counter, so one click reaches both handlers.
  button.onClick.Add(&probe, &ClickProbe::OnClick);
  world.Step();
  Tap(ON_A);
  // Must stop the test on failure: with no click both frames would still be -1 and the comparison
  // below would pass.
  ASSERT_EQ(clicks, 1);
  EXPECT_EQ(probe.seenInUpdateFrame, probe.clickFrame);
  EXPECT_TRUE(Events().IsPointerOverUI());

  // (object, method) handlers can be taken off again.
  button.onClick.Remove(&probe, &ClickProbe::OnClick);
  Tap(ON_A);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(probe.clickFrame, probe.seenInUpdateFrame);
  // The pointer stays where it last tapped, so this also moves it off the button.
  Tap(EMPTY);
  EXPECT_FALSE(Events().IsPointerOverUI());
}

TEST_F(EventSystemTest, UiPressesAreStillPointerPresses) {
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
  world.input.PushMouseDown(ON_A);
  world.Step();
  // The interface doesn't use up the press. Game code sees it as well and has to ask
  // IsPointerOverUI to tell the two apart.
  EXPECT_TRUE(world.input.GetPointerDown());
  EXPECT_TRUE(Events().IsPointerOverUI());
}

TEST_F(EventSystemTest, ThePointerIsOverTheInterfaceOnlyWhereAnElementWouldTakeThePress) {
  struct Case {
    const char* name;
    std::function<void(Button&)> change;
    bool over;
  };
  // Blocking a tap and being over the interface are different questions: a button that isn't
  // interactable swallows taps meant for what lies below, yet doesn't count here.
  const Case cases[] = {
      {"a usable button", [](Button&) {}, true},
      {"a button that cannot be used", [](Button& b) { b.interactable = false; }, false},
      {"a disabled button: only its picture is left", [](Button& b) { b.SetEnabled(false); }, false},
      {"a button whose image lets raycasts through",
       [](Button& b) { b.gameObject.GetComponent<Image>()->raycastTarget = false; }, false},
  };
  for (const Case& c : cases) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
    c.change(button);
    Press(ON_A);
    EXPECT_EQ(Events().IsPointerOverUI(), c.over) << c.name;
    // Lifts the pointer while the button still exists, so that the next case starts with a fresh
    // press.
    Release(ON_A);
    world.DestroyImmediate(canvas.gameObject);
  }
}

TEST_F(EventSystemTest, APressedButtonDarkensAndShrinksThenRecovers) {
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
  Image& image = *button.gameObject.GetComponent<Image>();
  // The button needs a frame to put its colour on the image.
  world.Step();
  EXPECT_EQ(image.Tint(), button.colors.normal);

  Press(ON_A);
  // Twenty frames let the change of colour and size finish; the exact comparison of the tint would
  // fail part of the way through.
  world.Run(20);
  EXPECT_EQ(image.Tint(), button.colors.pressed);
  EXPECT_FLOAT_EQ(button.transform.LocalScale().x, 0.95f);

  Release(ON_A);
  world.Run(20);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.Tint(), button.colors.normal);
  EXPECT_EQ(button.transform.LocalScale(), Vec3(1.0f));

  // No pointer event follows: the button has to notice the changed flag by itself while frames
  // run.
  button.interactable = false;
  world.Run(20);
  EXPECT_EQ(image.Tint(), button.colors.disabled);
}

TEST_F(EventSystemTest, ReleasingNearTheEdgeStillClicksThoughThePressShrankTheButton) {
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
  // Shrunk, the button ends at x = 100 + 200 × 0.95 = 290 and y = 195, so testing the release
  // against that rectangle alone would lose the click.
  const Vec2 nearEdge(298, 198);  // inside at rest, outside once shrunk to 0.95 towards its bottom-left pivot
  Press(nearEdge);
  world.Run(20);
  Release(nearEdge);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AButtonGoneBeforeReleaseIsNotClicked) {
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
  Press(ON_A);
  // The event system still holds this button as pressed, so it has to let go of it before the
  // release arrives.
  world.DestroyImmediate(button.gameObject);
  Release(ON_A);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Events().PressedObject(), nullptr);
}

TEST_F(EventSystemTest, ATransitionInProgressBlocksTaps) {
  Canvas& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas.gameObject, A_MIN, SIZE, clicks);
  // Its order puts it above the button's canvas. It stays there for both taps, so only the factor
  // decides whether they get through.
  Canvas& curtain = MakeCanvas(100, "Curtain");
  TransitionEffect& wipe = curtain.gameObject.AddComponent<TransitionEffect>();
  wipe.factor = 0.5f;
  Tap(ON_A);
  EXPECT_EQ(clicks, 0);
  wipe.factor = 0.0f;
  Tap(ON_A);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AnInputFieldTakesTextWhileSelectedAndEndsEditingOnce) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rect = MakeRect(canvas.gameObject, A_MIN, SIZE, "Name");
  // Gives the field a graphic that raycasts can hit.
  rect.gameObject.AddComponent<Image>();
  InputField& field = rect.gameObject.AddComponent<InputField>();
  Text& label = MakeRect(rect.gameObject, Vec2(0), SIZE, "Label").gameObject.AddComponent<Text>();
  Text& hint = MakeRect(rect.gameObject, Vec2(0), SIZE, "Hint").gameObject.AddComponent<Text>();
  // Both texts cover the field as its children and would otherwise be hit before it.
  hint.raycastTarget = label.raycastTarget = false;
  field.textComponent = &label;
  field.placeholderComponent = &hint;
  field.placeholder = "Your name";
  // Counted in characters, not bytes: "Zoë" uses three of the five, which leaves room for "pe"
  // from the next text.
  field.characterLimit = 5;
  std::vector<std::string> changes, ends;
  field.onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
  field.onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

  Tap(ON_A);
  ASSERT_EQ(Events().FocusedInputField(), &field);
  EXPECT_TRUE(field.IsFocused());
  field.AppendText("Zo\xC3\xAB");  // "Zoë": three characters, four bytes
  field.AppendText("\tpear");      // the tab is dropped, the limit cuts the rest
  EXPECT_EQ(field.GetText(),
            "Zo\xC3\xAB"
            "pe");
  field.AppendText("x");  // full: nothing changes
  field.Backspace();
  EXPECT_EQ(field.GetText(),
            "Zo\xC3\xAB"
            "p");
  field.Backspace();
  field.Backspace();
  EXPECT_EQ(field.GetText(), "Zo");  // the two-byte ë went as one
  EXPECT_EQ(label.text, "Zo");
  EXPECT_FALSE(hint.Enabled());
  // Five entries, for two appends and three deletions. The rejected "x" adds none, so listeners
  // hear only of real changes.
  EXPECT_EQ(changes, (std::vector<std::string>{"Zo\xC3\xAB",
                                               "Zo\xC3\xAB"
                                               "pe",
                                               "Zo\xC3\xAB"
                                               "p",
                                               "Zo\xC3\xAB", "Zo"}));

  // Submitting also clears the selection, and that must not report the end of the edit a second
  // time.
  field.Submit();
  EXPECT_EQ(ends, std::vector<std::string>{"Zo"});
  EXPECT_EQ(Events().SelectedObject(), nullptr);

  Tap(ON_A);
  field.SetText("");
  // The hint follows the text: hidden while there is some, back as soon as it is empty, even
  // though the field is still selected.
  EXPECT_TRUE(hint.Enabled());
  EXPECT_EQ(hint.text, "Your name");
  Tap(EMPTY);  // moving the selection away ends the edit too
  EXPECT_EQ(ends, (std::vector<std::string>{"Zo", ""}));
  EXPECT_EQ(Events().FocusedInputField(), nullptr);
}

TEST_F(EventSystemTest, EscapeClicksTheShownCancelButtonOfTheTopMostCanvas) {
  int menuBack = 0, popupNo = 0, plain = 0;
  Canvas& menu = MakeCanvas(0, "Menu");
  Canvas& popup = MakeCanvas(5, "Popup");
  Button& back = MakeButton(menu.gameObject, Vec2(0, 0), Vec2(100, 100), menuBack, "Back");
  Button& no = MakeButton(popup.gameObject, Vec2(200, 0), Vec2(100, 100), popupNo, "No");
  // The later sibling in the top canvas but without the cancel flag, so a search that took just
  // any button there would click it.
  MakeButton(popup.gameObject, Vec2(400, 0), Vec2(100, 100), plain, "Plain");
  back.cancel = no.cancel = true;
  world.Step();

  world.input.PushKeyDown(EKey::Escape);
  world.Step();
  EXPECT_EQ(popupNo, 1);
  EXPECT_EQ(menuBack, 0);

  popup.gameObject.SetActive(false);  // the popup closed: the menu's way back is next
  // The Back key takes the same path as Escape.
  world.input.PushKeyDown(EKey::Back);
  world.Step();
  EXPECT_EQ(menuBack, 1);

  // The only cancel button still shown can't be used, so the key does nothing.
  back.interactable = false;
  world.input.PushKeyDown(EKey::Escape);
  world.Step();
  EXPECT_EQ(menuBack, 1);
  EXPECT_EQ(plain, 0);
}

}  // namespace

/*
 * Shows a promotion for another game in two stages: a small card placed over a given screen
 * rectangle, and a larger sheet that opens from it. The constructor builds both under one canvas
 * root and leaves them hidden. Show positions and reveals the card, its buttons call OpenDetails,
 * and the scrim or the close button calls CloseDetails. The root and the sheet have separate
 * active flags, so the code closes the sheet whenever the card is shown or hidden. Opening the
 * sheet is what reports a click to analytics.
 */
#include "engine/publisher/CrossPromotionPanel.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/PublisherWidgets.h"
#include "engine/resources/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
const Color INK{0.17f, 0.1f, 0.24f, 1.0f};
const Color CREAM{1.0f, 0.97f, 0.94f, 1.0f};
const Color SOFT_INK{0.42f, 0.35f, 0.5f, 1.0f};
const Color PLAY{0.32f, 0.85f, 0.48f, 1.0f};
const Color SCRIM{0.17f, 0.1f, 0.24f, 0.72f};
constexpr float BORDER = 5.0f;
constexpr Vec2 SHEET_SIZE{820.0f, 1040.0f};

// The sibling game's icon: a cherry pie on a pink tile, drawn like the game's own icons.
const char* const ICON = R"({"size": 192, "shapes": [
  {"type": "rect", "center": [0.5, 0.5], "size": [0.94, 0.94], "radius": 0.22,
   "fill": {"type": "linear", "from": [0.5, 1.0], "to": [0.5, 0.0], "colors": ["#ffc2d2", "#ff6f91"]},
   "stroke": {"width": 0.025, "color": "#2b1a3d"}},
  {"type": "ellipse", "center": [0.5, 0.3], "radii": [0.36, 0.1], "fill": "#e8e4f4", "stroke": {"width": 0.02, "color": "#2b1a3d"}},
  {"type": "path", "d": "M 0.17 0.34 C 0.19 0.64 0.81 0.64 0.83 0.34 Z",
   "fill": {"type": "linear", "from": [0.5, 0.6], "to": [0.5, 0.34], "colors": ["#ffd27a", "#e09512"]},
   "stroke": {"width": 0.022, "color": "#8a5200"}},
  {"type": "polyline", "points": [[0.3, 0.44], [0.4, 0.5], [0.5, 0.44], [0.6, 0.5], [0.7, 0.44]], "stroke": {"width": 0.02, "color": "#8a5200"}},
  {"type": "polyline", "points": [[0.42, 0.62], [0.5, 0.8], [0.58, 0.64]], "stroke": {"width": 0.028, "color": "#24a24c"}},
  {"type": "ellipse", "center": [0.59, 0.8], "radii": [0.08, 0.038], "rotation": 24, "fill": "#52d97a", "stroke": {"width": 0.014, "color": "#14612c"}},
  {"type": "circle", "center": [0.41, 0.6], "radius": 0.085, "fill": "#e0245e", "stroke": {"width": 0.018, "color": "#8c1f40"}},
  {"type": "circle", "center": [0.59, 0.62], "radius": 0.085, "fill": "#e0245e", "stroke": {"width": 0.018, "color": "#8c1f40"}},
  {"type": "circle", "center": [0.38, 0.63], "radius": 0.024, "fill": "#ffffffcc"},
  {"type": "circle", "center": [0.56, 0.65], "radius": 0.024, "fill": "#ffffffcc"},
  {"type": "shadow", "offset": [0.0, -0.02], "blur": 0.02, "color": "#2b1a3d40"}
]})";

std::shared_ptr<Sprite> IconSprite(SpriteLibrary& sprites) {
  // The description is parsed on each call, once for the card and once for the sheet. Malformed
  // JSON would throw here, and so out of the panel's constructor.
  return sprites.Build("CrossPromotion/Icon", JsonReader(nlohmann::json::parse(ICON), "cross promotion icon"));
}

// A rounded panel with an ink border: the border is the outer image, the face sits inset in it.
Image& BorderedPanel(SpriteLibrary& sprites, SceneObject& parent, const std::string& name, Color face, float radius) {
  Image& border = PublisherWidgets::Panel(parent, name, INK);
  border.sprite = sprites.RoundedRect(radius, Vec2(2.0f * radius + 4.0f));
  border.type = EImageType::Sliced;
  Image& inner = PublisherWidgets::Panel(border.gameObject, "Face", face);
  // The inner radius shrinks by the border width so both curves share a centre and the ink keeps
  // an even thickness at the corners. A radius of 36 gives a face of radius 31 and a sprite 66
  // wide.
  inner.sprite = sprites.RoundedRect(radius - BORDER, Vec2(2.0f * (radius - BORDER) + 4.0f));
  inner.type = EImageType::Sliced;
  inner.raycastTarget = false;
  inner.GetRectTransform()->Stretch(BORDER);
  return border;
}

Button& ChunkyButton(SpriteLibrary& sprites, SceneObject& parent, const std::string& name, const std::string& label,
                     Color face, float fontSize) {
  Button& button = PublisherWidgets::TextButton(parent, name, label, face);
  Image& image = *button.gameObject.GetComponent<Image>();
  // Two 30 unit corners plus 4 units to stretch make 64, the same rule as in BorderedPanel.
  image.sprite = sprites.RoundedRect(30.0f, Vec2(64.0f));
  image.type = EImageType::Sliced;
  if (Text* text = PublisherWidgets::ButtonLabel(button)) {
    text->fontSize = fontSize;
    text->color = Color(1.0f);
  }
  return button;
}

Text& Line(SceneObject& parent, const std::string& name, const std::string& text, float size, Color color) {
  Text& line = PublisherWidgets::Label(parent, name, text, size);
  line.color = color;
  // The card's size comes from the caller's rectangle, so a long title may need more than one
  // line.
  line.wrap = true;
  return line;
}

Image& Icon(SpriteLibrary& sprites, SceneObject& parent) {
  Image& icon = PublisherWidgets::Panel(parent, "Icon", Color(1.0f));
  icon.sprite = IconSprite(sprites);
  icon.preserveAspect = true;
  // Lets a tap on the picture reach the card's button behind it.
  icon.raycastTarget = false;
  return icon;
}
}  // namespace

CrossPromotionPanel::CrossPromotionPanel(World& world, const std::string& title, const std::string& tagline)
    : title_(title) {
  Canvas& canvas = PublisherWidgets::Screen(world, "CrossPromotion", SORTING_ORDER);
  // Has to be set before the two build steps, since both create their objects under *root_.
  root_ = &canvas.gameObject;
  BuildCard(title);
  BuildDetails(title, tagline);
  canvas.gameObject.SetActive(false);
}

void CrossPromotionPanel::BuildCard(const std::string& title) {
  SpriteLibrary sprites;
  Image& card = BorderedPanel(sprites, *root_, "Panel", CREAM, 36.0f);
  // Kept because the card gets no position here; Show places it on each call.
  panel_ = card.GetRectTransform();
  // The whole card is a button: a tap anywhere on it opens the game's panel.
  card.gameObject.AddComponent<Button>().onClick.Add([this] { OpenDetails(); });

  Image& icon = Icon(sprites, card.gameObject);
  // The card is split by fractions, so it adapts to any rectangle: the icon takes the left 42% of
  // the upper 60%, the title the rest of that part, and the play button the bottom 40%.
  icon.GetRectTransform()->Place(Vec2(0.0f, 0.4f), Vec2(0.42f, 1.0f), Vec2(0.5f), Vec2(4.0f, -4.0f), Vec2(-24.0f));
  Text& name = Line(card.gameObject, "Title", title, 34.0f, INK);
  name.GetRectTransform()->Place(Vec2(0.42f, 0.4f), Vec2(1.0f, 1.0f), Vec2(0.5f), Vec2(-6.0f, -4.0f), Vec2(-20.0f));
  titleText_ = &name;

  Button& play = ChunkyButton(sprites, card.gameObject, "PlayButton", "PLAY", PLAY, 38.0f);
  PublisherWidgets::RectOf(play).Place(Vec2(0.0f), Vec2(1.0f, 0.4f), Vec2(0.5f), Vec2(0.0f, 8.0f),
                                       Vec2(-32.0f, -20.0f));
  // Opens the same sheet as the card itself. OpenDetails ignores a call while the sheet is open,
  // so reaching it twice from one tap would still count once.
  play.onClick.Add([this] { OpenDetails(); });
  playButton_ = &play;
}

void CrossPromotionPanel::BuildDetails(const std::string& title, const std::string& tagline) {
  SpriteLibrary sprites;
  RectTransform& details = PublisherWidgets::Element(*root_, "Details");
  details.Stretch();
  details_ = &details.gameObject;
  // The scrim takes every tap beside the sheet, and a tap there closes it: never a dead end.
  Image& scrim = PublisherWidgets::Panel(details.gameObject, "Scrim", SCRIM);
  scrim.GetRectTransform()->Stretch();
  scrim.gameObject.AddComponent<Button>().onClick.Add([this] { CloseDetails(); });

  Image& sheet = BorderedPanel(sprites, details.gameObject, "Sheet", CREAM, 64.0f);
  // The sheet's border is a raycast target too, so a tap on the sheet itself does not fall through
  // to the scrim and close it.
  sheet.GetRectTransform()->Place(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), SHEET_SIZE);
  Image& icon = Icon(sprites, sheet.gameObject);
  icon.GetRectTransform()->Place(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f),
                                 Vec2(320.0f));
  // Lines are placed by their offset from the sheet's middle, 520 below its top. The icon ends 380
  // below the top and the title starts at 445; the tagline follows directly, then the note after
  // 20 units.
  const auto place = [](Text& text, float y, float height) {
    text.GetRectTransform()->Place(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f, y), Vec2(-80.0f, height));
  };
  place(Line(sheet.gameObject, "Title", title, 80.0f, INK), 20.0f, 110.0f);
  place(Line(sheet.gameObject, "Tagline", tagline, 46.0f, SOFT_INK), -100.0f, 130.0f);
  place(Line(sheet.gameObject, "Note", "Coming soon to your app store!", 40.0f, SOFT_INK), -220.0f, 70.0f);

  Button& close =
      ChunkyButton(sprites, sheet.gameObject, "CloseButton", "CLOSE", Color(1.0f, 0.44f, 0.57f, 1.0f), 60.0f);
  // Covers 60 to 200 above the sheet's bottom edge, 65 below the note.
  PublisherWidgets::RectOf(close).Place(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 60.0f),
                                        Vec2(440.0f, 140.0f));
  close.onClick.Add([this] { CloseDetails(); });
  closeButton_ = &close;
  // Hidden on its own besides the root, so activating the root brings up the card alone.
  details.gameObject.SetActive(false);
}

CrossPromotionPanel::~CrossPromotionPanel() {
  // The button handlers hold a pointer to this panel, so their objects must not outlive it.
  if (SceneObject* root = root_.Get()) root->GetWorld().Destroy(*root);
}

// Needs the root and the card to exist, as neither is checked. It may be called again with another
// rectangle to move the card.
void CrossPromotionPanel::Show(Rect screenRect) {
  // From screen pixels to canvas units, measured from the canvas's bottom-left corner.
  const float scale = root_->GetComponent<Canvas>()->ScaleFactor();
  // Anchors and pivot are all at the bottom-left corner, so the rectangle's minimum becomes the
  // position directly. At a scale of 1.5, a card at pixel 300 that is 450 wide lands at 200 and is
  // 300 wide.
  panel_->Place(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), screenRect.Min() / scale, screenRect.Size() / scale);
  // Closed before the root is activated, so a sheet left open never reappears with the card.
  CloseDetails();
  root_->SetActive(true);
}

void CrossPromotionPanel::Hide() {
  CloseDetails();
  if (SceneObject* root = root_.Get()) root->SetActive(false);
}

bool CrossPromotionPanel::IsShowing() const { return root_ && root_->ActiveSelf(); }

void CrossPromotionPanel::OpenDetails() {
  // The event is sent only on the change from closed to open, so repeated taps while the sheet is
  // up are not counted. It carries the title given at construction, not the label's current text.
  if (SceneObject* details = details_.Get(); details && !details->ActiveSelf()) {
    details->SetActive(true);
    Publisher::Analytics().CustomEvent(CLICK_EVENT, {{"game", title_}});
  }
}

void CrossPromotionPanel::CloseDetails() {
  if (SceneObject* details = details_.Get(); details && details->ActiveSelf()) details->SetActive(false);
}

// The sheet's own flag says nothing about the root, so both must be active.
bool CrossPromotionPanel::AreDetailsShowing() const { return IsShowing() && details_ && details_->ActiveSelf(); }

std::string CrossPromotionPanel::TitleText() const { return titleText_ ? titleText_->text : std::string(); }

}  // namespace engine

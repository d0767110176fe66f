/*
 * Builds a full-screen ad once, hidden, and then only changes its texts and toggles its parts. The
 * constructor keeps references to the root, the texts and the close button; the countdown's pill
 * is not kept but reached as the parent of the countdown text. Show fills in the texts and
 * activates the root, while SetCountdown and SetCloseButton set the lower part of the card
 * separately. Those three use the references unchecked, so IsBuilt must hold before they are
 * called; Hide and the readers cope with missing objects.
 */
#include "engine/publisher/AdOverlayScreen.h"

#include "engine/core/World.h"
#include "engine/publisher/PublisherWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
const Color BACKDROP{0.06f, 0.06f, 0.09f, 0.94f};
const Color CARD{1.0f, 0.96f, 0.9f, 1.0f};
const Color BAND{0.98f, 0.47f, 0.42f, 1.0f};
const Color INK{0.32f, 0.16f, 0.1f, 1.0f};
const Color SOFT_INK{0.5f, 0.38f, 0.32f, 1.0f};
const Color CLOSE_FACE{0.32f, 0.85f, 0.48f, 1.0f};
// The little patients across the card's band: tomato, orange, apple, banana.
const Color PATIENTS[] = {
    {0.93f, 0.25f, 0.2f, 1.0f}, {1.0f, 0.6f, 0.15f, 1.0f}, {0.55f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.85f, 0.25f, 1.0f}};
constexpr float CARD_WIDTH = 880.0f;
constexpr float PATIENT_SIZE = 170.0f;
constexpr float SLOT_Y = 50.0f;              // the bottom slot of the card: the countdown, then the close button
// The close button fills 50 to 180 above the card's bottom edge, so 196 leaves a gap of 16. The
// raised pill then ends at 326, just under the tagline, whose lower edge is at 335.
constexpr float COUNTDOWN_ABOVE_Y = 196.0f;  // the countdown while the close button takes the slot

// The sprite is as small as slicing allows: two corners plus 4 units of stretchable middle, so
// radius 56 gives a 116 square. Raycasts are off because the backdrop behind already takes the
// taps.
Image& RoundPanel(SpriteLibrary& sprites, SceneObject& parent, const std::string& name, Color color, float radius) {
  Image& image = PublisherWidgets::Panel(parent, name, color);
  image.sprite = sprites.RoundedRect(radius, Vec2(2.0f * radius + 4.0f));
  image.type = EImageType::Sliced;
  image.raycastTarget = false;
  return image;
}

Image& Dot(SpriteLibrary& sprites, SceneObject& parent, const std::string& name, Color color, float size, Vec2 at) {
  Image& image = PublisherWidgets::Panel(parent, name, color);
  image.sprite = sprites.Circle(size);
  image.raycastTarget = false;
  image.GetRectTransform()->Place(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), at, Vec2(size));
  return image;
}

// A round patient with two eyes looking up at the title.
void Patient(SpriteLibrary& sprites, SceneObject& band, int index, Color color) {
  // Centres four patients on the band: indices 0 to 3 land at -291, -97, 97 and 291. Another count
  // needs a different offset than 1.5. The row is 752 wide, inside the band's 832.
  const float x = (static_cast<float>(index) - 1.5f) * (PATIENT_SIZE + 24.0f);
  Image& body = Dot(sprites, band, "Patient" + std::to_string(index), color, PATIENT_SIZE, Vec2(x, 0.0f));
  for (const float side : {-1.0f, 1.0f}) {
    Dot(sprites, body.gameObject, "Eye", Color(1.0f), 50.0f, Vec2(side * 30.0f, 12.0f));
    // The pupil sits 6 units above the eye's centre, which makes the look go upward, and still
    // stays within the white.
    Dot(sprites, body.gameObject, "Pupil", INK, 24.0f, Vec2(side * 30.0f, 18.0f));
  }
}

// The label spans the card's width less 60 units, and y is measured from the card's middle,
// positive upward. It starts empty; Show supplies the text.
Text& CardLabel(SceneObject& card, const std::string& name, float size, Color color, float y, float height) {
  Text& text = PublisherWidgets::Label(card, name, "", size);
  text.color = color;
  text.GetRectTransform()->Place(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f, y), Vec2(-60.0f, height));
  return text;
}
}  // namespace

AdOverlayScreen::AdOverlayScreen(World& world) {
  Canvas& canvas = PublisherWidgets::Screen(world, "AdOverlay", SORTING_ORDER);
  SceneObject& root = canvas.gameObject;
  root_ = &root;
  SpriteLibrary sprites;

  // A raycast target over the whole screen, so no tap reaches the game while an ad shows.
  PublisherWidgets::Panel(root, "Backdrop", BACKDROP).GetRectTransform()->Stretch();

  Image& card = RoundPanel(sprites, root, "Card", CARD, 56.0f);
  card.GetRectTransform()->Place(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 20.0f), Vec2(CARD_WIDTH, 1020.0f));
  Image& band = RoundPanel(sprites, card.gameObject, "Band", BAND, 56.0f);
  // Leaves a 24 unit margin at the top and both sides of the card, and ends 424 below the card's
  // top.
  band.GetRectTransform()->Place(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -24.0f),
                                 Vec2(CARD_WIDTH - 48.0f, 400.0f));
  for (int i = 0; i < 4; ++i) Patient(sprites, band.gameObject, i, PATIENTS[i]);

  // At 170 high around the card's middle, the title begins 425 below the top, right under the
  // band. It ends at -85, exactly where the tagline's box starts.
  Text& title = CardLabel(card.gameObject, "Title", 120.0f, INK, 0.0f, 170.0f);
  title.bold = true;
  title_ = &title;
  tagline_ = &CardLabel(card.gameObject, "Tagline", 54.0f, SOFT_INK, -130.0f, 90.0f);

  // Kept for testers and the log, never shown to players.
  Text& placement = PublisherWidgets::Label(root, "Placement", "", 40.0f);
  placement.gameObject.SetActive(false);
  placement_ = &placement;

  Image& pill = RoundPanel(sprites, card.gameObject, "CountdownPill", BAND, 60.0f);
  pill.GetRectTransform()->Place(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, SLOT_Y),
                                 Vec2(560.0f, 130.0f));
  Text& countdown = PublisherWidgets::Label(pill.gameObject, "Countdown", "", 64.0f);
  countdown.bold = true;
  countdown.GetRectTransform()->Stretch();
  countdown_ = &countdown;

  // The way out sits in the card's bottom slot, a chunky rounded button like the game's own; a
  // countdown still running moves up above it.
  Button& close = PublisherWidgets::TextButton(card.gameObject, "CloseButton", "Close", CLOSE_FACE);
  Image& face = *close.gameObject.GetComponent<Image>();
  // The same sizing rule as RoundPanel: 2 * 60 + 4 = 124.
  face.sprite = sprites.RoundedRect(60.0f, Vec2(124.0f));
  face.type = EImageType::Sliced;
  if (Text* label = PublisherWidgets::ButtonLabel(close)) {
    label->fontSize = 64.0f;
    label->color = INK;
  }
  PublisherWidgets::RectOf(close).Place(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, SLOT_Y),
                                        Vec2(480.0f, 130.0f));
  closeButton_ = &close;

  root.SetActive(false);
}

AdOverlayScreen::~AdOverlayScreen() {
  // The root may already have been destroyed by something else, so it is looked up before being
  // destroyed here.
  if (SceneObject* root = root_.Get()) root->GetWorld().Destroy(*root);
}

// A single lost widget is enough to make this false, since the setters touch nearly all of them.
bool AdOverlayScreen::IsBuilt() const {
  return root_ && title_ && tagline_ && placement_ && countdown_ && closeButton_;
}

// Does not touch the countdown or the close button, which keep the state of the previous ad until
// their own setters are called.
void AdOverlayScreen::Show(const std::string& title, const std::string& tagline, const std::string& placement) {
  title_->text = title;
  tagline_->text = tagline;
  placement_->text = placement;
  root_->SetActive(true);
}

void AdOverlayScreen::Hide() {
  if (SceneObject* root = root_.Get()) root->SetActive(false);
}

bool AdOverlayScreen::IsShowing() const { return root_ && root_->ActiveSelf(); }

// An empty text hides the pill and any other text shows it. The comparison is true only when the
// pill's state disagrees with the text, for instance active with an empty text, so a countdown
// updated repeatedly does not toggle the object each time.
void AdOverlayScreen::SetCountdown(const std::string& text) {
  countdown_->text = text;
  // The pill goes with its text: an interstitial that may be closed shows only its close button.
  if (SceneObject* pill = countdown_->gameObject.Parent(); pill && pill->ActiveSelf() == text.empty())
    pill->SetActive(!text.empty());
}

void AdOverlayScreen::SetCloseButton(bool visible, const std::string& label) {
  Button& close = *closeButton_;
  if (Text* text = PublisherWidgets::ButtonLabel(close)) text->text = label;
  // The label is updated even when the button is hidden, but the object is only switched on a real
  // change.
  if (close.gameObject.ActiveSelf() != visible) close.gameObject.SetActive(visible);
  if (RectTransform* pill = countdown_->gameObject.Parent()->GetComponent<RectTransform>())
    pill->anchoredPosition.y = visible ? COUNTDOWN_ABOVE_Y : SLOT_Y;
}

// The button's own flag stays set while the root is hidden, so the overlay's state has to be
// checked as well.
bool AdOverlayScreen::IsCloseButtonShowing() const {
  return IsShowing() && closeButton_ && closeButton_->gameObject.ActiveSelf();
}

std::string AdOverlayScreen::TitleText() const { return title_ ? title_->text : std::string(); }
std::string AdOverlayScreen::TaglineText() const { return tagline_ ? tagline_->text : std::string(); }
std::string AdOverlayScreen::PlacementText() const { return placement_ ? placement_->text : std::string(); }
std::string AdOverlayScreen::CountdownText() const { return countdown_ ? countdown_->text : std::string(); }

}  // namespace engine

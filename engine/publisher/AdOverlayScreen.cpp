#include "engine/publisher/AdOverlayScreen.h"

#include "engine/core/World.h"
#include "engine/publisher/PublisherWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
const Color BACKDROP{0.06f, 0.06f, 0.09f, 0.94f};
const Color CLOSE_FACE{0.95f, 0.95f, 0.95f, 1.0f};
const Color SOFT_TEXT{0.75f, 0.78f, 0.85f, 1.0f};
}  // namespace

AdOverlayScreen::AdOverlayScreen(World& world) {
  Canvas& canvas = PublisherWidgets::Screen(world, "AdOverlay", SORTING_ORDER);
  SceneObject& root = canvas.gameObject;
  root_ = &root;

  // A raycast target over the whole screen, so no tap reaches the game while an ad shows.
  PublisherWidgets::Panel(root, "Backdrop", BACKDROP).GetRectTransform()->Stretch();

  Text& title = PublisherWidgets::Label(root, "Title", "Ad", 140.0f);
  title.GetRectTransform()->Place(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f, 260.0f),
                                  Vec2(-80.0f, 200.0f));
  title_ = &title;

  Text& placement = PublisherWidgets::Label(root, "Placement", "", 56.0f);
  placement.color = SOFT_TEXT;
  placement.GetRectTransform()->Place(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f, 100.0f),
                                      Vec2(-80.0f, 100.0f));
  placement_ = &placement;

  Text& countdown = PublisherWidgets::Label(root, "Countdown", "", 72.0f);
  countdown.GetRectTransform()->Place(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f, -120.0f),
                                      Vec2(-80.0f, 140.0f));
  countdown_ = &countdown;

  Button& close = PublisherWidgets::TextButton(root, "CloseButton", "Close", CLOSE_FACE);
  PublisherWidgets::RectOf(close).Place(Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-40.0f, -60.0f), Vec2(240.0f, 120.0f));
  closeButton_ = &close;

  root.SetActive(false);
}

AdOverlayScreen::~AdOverlayScreen() {
  if (SceneObject* root = root_.Get()) root->GetWorld().Destroy(*root);
}

bool AdOverlayScreen::IsBuilt() const { return root_ && title_ && placement_ && countdown_ && closeButton_; }

void AdOverlayScreen::Show(const std::string& title, const std::string& placement) {
  title_->text = title;
  placement_->text = placement;
  root_->SetActive(true);
}

void AdOverlayScreen::Hide() {
  if (SceneObject* root = root_.Get()) root->SetActive(false);
}

bool AdOverlayScreen::IsShowing() const { return root_ && root_->ActiveSelf(); }

void AdOverlayScreen::SetCountdown(const std::string& text) { countdown_->text = text; }

void AdOverlayScreen::SetCloseButton(bool visible, const std::string& label) {
  Button& close = *closeButton_;
  if (Text* text = PublisherWidgets::ButtonLabel(close)) text->text = label;
  if (close.gameObject.ActiveSelf() != visible) close.gameObject.SetActive(visible);
}

bool AdOverlayScreen::IsCloseButtonShowing() const {
  return IsShowing() && closeButton_ && closeButton_->gameObject.ActiveSelf();
}

std::string AdOverlayScreen::TitleText() const { return title_ ? title_->text : std::string(); }
std::string AdOverlayScreen::PlacementText() const { return placement_ ? placement_->text : std::string(); }
std::string AdOverlayScreen::CountdownText() const { return countdown_ ? countdown_->text : std::string(); }

}  // namespace engine

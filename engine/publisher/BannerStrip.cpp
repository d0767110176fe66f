/*
 * Builds one hidden strip with a fixed caption and a placement line, then shows or hides it by
 * toggling the root. The edge is chosen at construction and does not change afterwards. Each later
 * call checks its references first, so a strip whose objects were destroyed does nothing and
 * reports itself as not showing.
 */
#include "engine/publisher/BannerStrip.h"

#include "engine/core/World.h"
#include "engine/publisher/PublisherWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

BannerStrip::BannerStrip(World& world, Color background, EBannerPosition position) : position_(position) {
  Canvas& canvas = PublisherWidgets::Screen(world, "AdBanner", SORTING_ORDER);
  SceneObject& root = canvas.gameObject;
  root_ = &root;

  // Used for both the anchors and the pivot, so the strip lies flush with its edge and extends
  // inward: at the top it hangs down 150 units, at the bottom it rises 150.
  const float edge = position == EBannerPosition::TopCenter ? 1.0f : 0.0f;
  Image& strip = PublisherWidgets::Panel(root, "Strip", background);
  strip.raycastTarget = false;
  strip.GetRectTransform()->Place(Vec2(0.0f, edge), Vec2(1.0f, edge), Vec2(0.5f, edge), Vec2(0.0f), Vec2(0.0f, HEIGHT));

  Text& label = PublisherWidgets::Label(strip.gameObject, "Text", "Banner", 56.0f);
  label.color = Color(0.2f, 0.2f, 0.25f, 1.0f);
  label.GetRectTransform()->Place(Vec2(0.0f, 0.5f), Vec2(1.0f, 1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));

  Text& placement = PublisherWidgets::Label(strip.gameObject, "Placement", "", 32.0f);
  placement.color = Color(0.4f, 0.4f, 0.45f, 1.0f);
  // The lower half of the strip; the caption has the upper half.
  placement.GetRectTransform()->Place(Vec2(0.0f), Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
  placement_ = &placement;

  root.SetActive(false);
}

BannerStrip::~BannerStrip() {
  if (SceneObject* root = root_.Get()) root->GetWorld().Destroy(*root);
}

void BannerStrip::Show(const std::string& placement) {
  if (Text* text = placement_.Get()) text->text = placement;
  if (SceneObject* root = root_.Get()) root->SetActive(true);
}

void BannerStrip::Hide() {
  if (SceneObject* root = root_.Get()) root->SetActive(false);
}

bool BannerStrip::IsShowing() const { return root_ && root_->ActiveSelf(); }

std::string BannerStrip::PlacementText() const { return placement_ ? placement_->text : std::string(); }

}  // namespace engine

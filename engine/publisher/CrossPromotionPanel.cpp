#include "engine/publisher/CrossPromotionPanel.h"

#include "engine/core/World.h"
#include "engine/publisher/PublisherWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

CrossPromotionPanel::CrossPromotionPanel(World& world) {
  Canvas& canvas = PublisherWidgets::Screen(world, "CrossPromotion", SORTING_ORDER);
  root_ = &canvas.gameObject;
  Image& panel = PublisherWidgets::Panel(canvas.gameObject, "Panel", Color(0.98f, 0.85f, 0.35f, 1.0f));
  panel_ = panel.GetRectTransform();
  Text& label = PublisherWidgets::Label(panel.gameObject, "Text", "More games", 48.0f);
  label.color = Color(0.25f, 0.15f, 0.05f, 1.0f);
  label.GetRectTransform()->Stretch(8.0f);
  canvas.gameObject.SetActive(false);
}

CrossPromotionPanel::~CrossPromotionPanel() {
  if (SceneObject* root = root_.Get()) root->GetWorld().Destroy(*root);
}

void CrossPromotionPanel::Show(Rect screenRect) {
  // From screen pixels to canvas units, measured from the canvas's bottom-left corner.
  const float scale = root_->GetComponent<Canvas>()->ScaleFactor();
  panel_->Place(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), screenRect.Min() / scale, screenRect.Size() / scale);
  root_->SetActive(true);
}

void CrossPromotionPanel::Hide() {
  if (SceneObject* root = root_.Get()) root->SetActive(false);
}

bool CrossPromotionPanel::IsShowing() const { return root_ && root_->ActiveSelf(); }

}  // namespace engine

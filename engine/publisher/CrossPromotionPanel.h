#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class SceneObject;
class World;

// The built-in cross-promotion: a panel reading "More games" over a rectangle of the screen.
class CrossPromotionPanel {
 public:
  static constexpr int SORTING_ORDER = 31000;

  explicit CrossPromotionPanel(World& world);
  ~CrossPromotionPanel();
  CrossPromotionPanel(const CrossPromotionPanel&) = delete;
  CrossPromotionPanel& operator=(const CrossPromotionPanel&) = delete;

  bool IsBuilt() const { return root_ && panel_; }
  void Show(Rect screenRect);  // screen pixels, origin bottom-left
  void Hide();
  bool IsShowing() const;
  RectTransform* PanelRect() const { return panel_.Get(); }

 private:
  Ref<SceneObject> root_;
  Ref<RectTransform> panel_;
};

}  // namespace engine

#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Button;
class RectTransform;
class SceneObject;
class Text;
class World;

// The built-in cross-promotion: a little card for a sibling game of ours over a rectangle of the
// screen — its icon, its title and a play button. A tap on the card opens a panel about the game
// with a close button (a tap beside the panel closes it too) and logs "cross_promotion_click" with
// the game's name; nothing goes to the network.
class CrossPromotionPanel {
 public:
  static constexpr int SORTING_ORDER = 31000;
  static constexpr const char* CLICK_EVENT = "cross_promotion_click";

  CrossPromotionPanel(World& world, const std::string& title, const std::string& tagline);
  ~CrossPromotionPanel();
  CrossPromotionPanel(const CrossPromotionPanel&) = delete;
  CrossPromotionPanel& operator=(const CrossPromotionPanel&) = delete;

  bool IsBuilt() const { return root_ && panel_ && details_; }
  void Show(Rect screenRect);  // screen pixels, origin bottom-left
  void Hide();
  bool IsShowing() const;

  void OpenDetails();
  void CloseDetails();
  bool AreDetailsShowing() const;

  RectTransform* PanelRect() const { return panel_.Get(); }
  Button* PlayButton() const { return playButton_.Get(); }
  Button* CloseButton() const { return closeButton_.Get(); }
  std::string TitleText() const;

 private:
  void BuildCard(const std::string& title);
  void BuildDetails(const std::string& title, const std::string& tagline);

  std::string title_;
  Ref<SceneObject> root_;
  Ref<RectTransform> panel_;
  Ref<Text> titleText_;
  Ref<Button> playButton_;
  Ref<SceneObject> details_;
  Ref<Button> closeButton_;
};

}  // namespace engine

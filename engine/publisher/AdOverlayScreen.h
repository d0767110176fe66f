#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Button;
class Canvas;
class SceneObject;
class Text;
class World;

// The full-screen ad: a house ad for the game itself on a dark backdrop that takes every tap — a
// card with a row of little patients, the title and tagline, a countdown and a close button. The
// placement is kept for testers and logs but not shown to players. It is built once, kept hidden
// between ads and survives scene reloads.
class AdOverlayScreen {
 public:
  static constexpr int SORTING_ORDER = 32000;  // above every screen of the game

  explicit AdOverlayScreen(World& world);
  ~AdOverlayScreen();
  AdOverlayScreen(const AdOverlayScreen&) = delete;
  AdOverlayScreen& operator=(const AdOverlayScreen&) = delete;

  bool IsBuilt() const;  // false once something destroyed its objects
  void Show(const std::string& title, const std::string& tagline, const std::string& placement);
  void Hide();
  bool IsShowing() const;

  void SetCountdown(const std::string& text);
  void SetCloseButton(bool visible, const std::string& label);
  bool IsCloseButtonShowing() const;

  Button* CloseButton() const { return closeButton_.Get(); }
  std::string TitleText() const;
  std::string TaglineText() const;
  std::string PlacementText() const;
  std::string CountdownText() const;

 private:
  Ref<SceneObject> root_;
  Ref<Text> title_;
  Ref<Text> tagline_;
  Ref<Text> placement_;
  Ref<Text> countdown_;
  Ref<Button> closeButton_;
};

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace Orvanta::UI {

// The hospital's settings: the sound and haptics switches (each saved and applied the moment it is
// tapped), the privacy options where consent applies, the studio's pages and the close button,
// which answers only once the popup has come in.
class SettingsPopup : public engine::Component {
 public:
  static constexpr float BODY_SECONDS = 0.3f;
  static constexpr float ITEM_SECONDS = 0.2f;
  static constexpr float CLOSE_FADE_DELAY = 0.4f;
  static constexpr float CLOSE_FADE_SECONDS = 0.2f;

  // Names of the pages in the game's configuration of web addresses; only https addresses listed
  // there ever open.
  static constexpr const char* TWITTER_PAGE = "socialPosts";
  static constexpr const char* INSTAGRAM_PAGE = "socialPhotos";
  static constexpr const char* FACEBOOK_PAGE = "socialFriends";
  static constexpr const char* YOUTUBE_PAGE = "socialVideo";
  static constexpr const char* WEB_SITE = "studioSite";

  engine::Ref<engine::Button> _hapticButton;
  engine::Ref<engine::Button> _soundButton;
  engine::Ref<engine::Button> _privacyButton;
  engine::Ref<engine::RectTransform> _interactionArea;
  engine::Ref<engine::Text> _settingsText;
  engine::Ref<engine::Text> _hapticText;
  engine::Ref<engine::Text> _soundText;
  engine::Ref<engine::Button> _closeButton;
  std::shared_ptr<engine::Sprite> _enableHapticSprite;
  std::shared_ptr<engine::Sprite> _disableHapticSprite;
  std::shared_ptr<engine::Sprite> _enableSoundSprite;
  std::shared_ptr<engine::Sprite> _disableSoundSprite;
  engine::Ref<engine::Button> _twitterButton;
  engine::Ref<engine::Button> _instagramButton;
  engine::Ref<engine::Button> _facebookButton;
  engine::Ref<engine::Button> _youtubeButton;
  engine::Ref<engine::Button> _quenloButton;

  // Takes the elements of the built "settings_popup" screen by their names; the popup stays hidden.
  void Bind(engine::SceneObject& screenRoot);

  // Opens the popup; `onHideCallback` is called once, when it closes.
  void Show(std::function<void()> onHideCallback);
  void Hide();

  bool IsOpen() const;

  void OnDestroy() override;

 private:
  void Initialize();
  void ShowPrivacyOptions();
  void OnSoundButton();
  void OnHapticButton();
  void RefreshSwitches();
  void OpenPage(const std::string& name);
  void PlayEntry();

  bool _isInitialized = false;
  std::function<void()> OnHideCallback;
};

}  // namespace Orvanta::UI

/*
 * Runs a settings popup that grows into view, flips the sound and haptics switches and opens
 * consent options or web pages. Bind collects the elements and hides the popup; the first Show
 * then connects the buttons through Initialize, so Bind has to come before it. Each Show resets
 * the scales to zero, lets PlayEntry animate them back and holds the close button until its label
 * has faded in. The switch pictures are redrawn from the managers' current state after every tap,
 * so the popup keeps no copy of the settings.
 */
#include "game/ui/SettingsPopup.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/publisher/IAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

namespace {

void PlayButtonSound() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::SkipButton, false);
}

// The switch's picture: the button's icon when it has one, else its body.
void SetSwitchImage(const engine::Ref<engine::Button>& button, const std::shared_ptr<engine::Sprite>& sprite) {
  engine::Button* b = button.Get();
  // A null sprite leaves the present picture in place, so a picture missing from the screen does
  // not blank the switch.
  if (!b || !sprite) return;
  engine::SceneObject* icon = b->gameObject.FindChild("Icon");
  engine::Image* image = icon ? icon->GetComponent<engine::Image>() : b->gameObject.GetComponent<engine::Image>();
  if (image) image->sprite = sprite;
}

// Gives null for an empty reference, which lets Show and PlayEntry list elements without checking
// that each was found.
template <class T>
engine::Transform* TransformOf(const engine::Ref<T>& component) {
  T* c = component.Get();
  return c ? &c->gameObject.transform : nullptr;
}

// Expects the element at scale zero, where Show puts it. OutBack overshoots full size a little
// before settling at 1.
void PopIn(engine::Transform* transform, float delay) {
  if (!transform) return;
  engine::DoScale(*transform, 1.0f, SettingsPopup::ITEM_SECONDS).SetDelay(delay).SetEase(engine::EEase::OutBack);
}

bool AudioIsOn() {
  const AudioManager* audio = AudioManager::Instance.Get();
  // With no audio manager the sound counts as on, so the switch shows its enabled picture.
  return !audio || audio->IsAudioOn();
}

}  // namespace

void SettingsPopup::Bind(engine::SceneObject& screenRoot) {
  const auto button = [&](const char* path) {
    return engine::Ref<engine::Button>(ScreenPath::Find<engine::Button>(screenRoot, path));
  };
  // The switch pictures are read off image elements of the screen itself; a missing element gives
  // a null sprite.
  const auto sprite = [&](const char* path) {
    const engine::Image* image = ScreenPath::Find<engine::Image>(screenRoot, path);
    return image ? image->sprite : nullptr;
  };
  _interactionArea = ScreenPath::Find<engine::RectTransform>(screenRoot, "SettingsPopup/_interactionArea");
  _settingsText = ScreenPath::Find<engine::Text>(screenRoot, "SettingsPopup/_interactionArea/_settingsText");
  _hapticText = ScreenPath::Find<engine::Text>(screenRoot, "SettingsPopup/_interactionArea/_hapticText");
  _soundText = ScreenPath::Find<engine::Text>(screenRoot, "SettingsPopup/_interactionArea/_soundText");
  _hapticButton = button("SettingsPopup/_interactionArea/_hapticButton");
  _soundButton = button("SettingsPopup/_interactionArea/_soundButton");
  _privacyButton = button("SettingsPopup/_interactionArea/_privacyButton");
  _closeButton = button("SettingsPopup/_interactionArea/_closeButton");
  _twitterButton = button("SettingsPopup/_interactionArea/Pages/_twitterButton");
  _instagramButton = button("SettingsPopup/_interactionArea/Pages/_instagramButton");
  _facebookButton = button("SettingsPopup/_interactionArea/Pages/_facebookButton");
  _youtubeButton = button("SettingsPopup/_interactionArea/Pages/_youtubeButton");
  _quenloButton = button("SettingsPopup/_interactionArea/Pages/_quenloButton");
  _enableSoundSprite = sprite("SettingsPopup/Switches/_enableSoundSprite");
  _disableSoundSprite = sprite("SettingsPopup/Switches/_disableSoundSprite");
  _enableHapticSprite = sprite("SettingsPopup/Switches/_enableHapticSprite");
  _disableHapticSprite = sprite("SettingsPopup/Switches/_disableHapticSprite");
  gameObject.SetActive(false);
}

// Runs once, from the first Show, because a second pass would add every handler twice and one tap
// would then flip a switch and flip it back.
void SettingsPopup::Initialize() {
  _isInitialized = true;
  if (engine::Button* close = _closeButton.Get()) close->onClick.Add(this, &SettingsPopup::Hide);
  RefreshSwitches();
  if (engine::Button* sound = _soundButton.Get()) sound->onClick.Add(this, &SettingsPopup::OnSoundButton);
  if (engine::Button* haptic = _hapticButton.Get()) haptic->onClick.Add(this, &SettingsPopup::OnHapticButton);
  if (engine::Button* privacy = _privacyButton.Get()) privacy->onClick.Add(this, &SettingsPopup::ShowPrivacyOptions);
  const std::pair<engine::Ref<engine::Button>, const char*> pages[] = {{_twitterButton, TWITTER_PAGE},
                                                                       {_instagramButton, INSTAGRAM_PAGE},
                                                                       {_facebookButton, FACEBOOK_PAGE},
                                                                       {_youtubeButton, YOUTUBE_PAGE},
                                                                       {_quenloButton, WEB_SITE}};
  // These handlers are not removed in OnDestroy. Each holds a reference to the popup and its own
  // copy of the page name, and does nothing once the popup is gone.
  for (const auto& [button, page] : pages)
    if (engine::Button* b = button.Get())
      b->onClick.Add([self = engine::Ref<SettingsPopup>(this), name = std::string(page)] {
        if (self) self->OpenPage(name);
      });
}

void SettingsPopup::OnDestroy() {
  // A popup that was never shown has no handlers to take off.
  if (!_isInitialized) return;
  if (engine::Button* close = _closeButton.Get()) close->onClick.Remove(this, &SettingsPopup::Hide);
  if (engine::Button* sound = _soundButton.Get()) sound->onClick.Remove(this, &SettingsPopup::OnSoundButton);
  if (engine::Button* haptic = _hapticButton.Get()) haptic->onClick.Remove(this, &SettingsPopup::OnHapticButton);
  if (engine::Button* privacy = _privacyButton.Get()) privacy->onClick.Remove(this, &SettingsPopup::ShowPrivacyOptions);
}

void SettingsPopup::Show(std::function<void()> onHideCallback) {
  if (!_isInitialized) Initialize();
  OnHideCallback = std::move(onHideCallback);
  RefreshSwitches();
  // Everything that PlayEntry grows starts from zero. The privacy button is reset too but grows
  // back only where consent applies, so elsewhere it stays at zero scale and out of sight.
  for (engine::Transform* t :
       {TransformOf(_hapticButton), TransformOf(_soundButton), TransformOf(_privacyButton),
        TransformOf(_interactionArea), TransformOf(_settingsText), TransformOf(_hapticText), TransformOf(_soundText)})
    if (t) t->SetLocalScale(engine::Vec3(0.0f));
  engine::Button* close = _closeButton.Get();
  engine::Text* closeText = close ? close->gameObject.GetComponentInChildren<engine::Text>(true) : nullptr;
  if (closeText) closeText->color.a = 0.0f;
  gameObject.SetActive(true);
  PlayEntry();

  // The popup cannot be closed while it comes in.
  if (!close) return;
  close->SetEnabled(false);
  // Without a label there is no fade whose end could enable the button, so it answers at once;
  // otherwise the popup could not be closed with it.
  if (!closeText) {
    close->SetEnabled(true);
    return;
  }
  // The button comes alive at 0.4 + 0.2 = 0.6 seconds, just after the last item, the sound text,
  // has finished at 0.38 + 0.2 = 0.58.
  engine::DoFade(*closeText, 1.0f, CLOSE_FADE_SECONDS).SetDelay(CLOSE_FADE_DELAY).OnComplete([button = _closeButton] {
    if (button) button->SetEnabled(true);
  });
}

// The items are children of the body, so their size on screen is multiplied by the body's. The
// first of them starts at 0.2 seconds, while the body is still growing until 0.3. Show must have
// set the scales to zero, or nothing would be seen to move.
void SettingsPopup::PlayEntry() {
  if (engine::Transform* body = TransformOf(_interactionArea))
    engine::DoScale(*body, 1.0f, BODY_SECONDS).SetEase(engine::EEase::InOutSine);
  PopIn(TransformOf(_settingsText), 0.2f);
  PopIn(TransformOf(_hapticButton), 0.3f);
  PopIn(TransformOf(_hapticText), 0.32f);
  PopIn(TransformOf(_soundButton), 0.35f);
  PopIn(TransformOf(_soundText), 0.38f);
  if (engine::Publisher::Ads().ConsentApplies()) PopIn(TransformOf(_privacyButton), 0.35f);
}

bool SettingsPopup::IsOpen() const { return gameObject.ActiveSelf(); }

void SettingsPopup::Hide() {
  PlayButtonSound();
  gameObject.SetActive(false);
  // The callback is taken out of the member before it runs, so it is called once per closing, and
  // a callback that opens the popup again can store a new one without losing it. The popup is
  // already inactive by then, so IsOpen answers false inside it.
  if (auto callback = std::exchange(OnHideCallback, nullptr)) callback();
}

void SettingsPopup::RefreshSwitches() {
  SetSwitchImage(_soundButton, AudioIsOn() ? _enableSoundSprite : _disableSoundSprite);
  SetSwitchImage(_hapticButton, HapticManager::IsHapticOn() ? _enableHapticSprite : _disableHapticSprite);
}

void SettingsPopup::OnSoundButton() {
  // The click is asked for before the switch flips, so the tap that turns the sound off still
  // requests it with audio on.
  PlayButtonSound();
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetAudioOn(!audio->IsAudioOn());
  RefreshSwitches();
}

void SettingsPopup::OnHapticButton() {
  PlayButtonSound();
  HapticManager::SetHapticOn(!HapticManager::IsHapticOn());
  RefreshSwitches();
}

void SettingsPopup::ShowPrivacyOptions() {
  PlayButtonSound();
  engine::Publisher::Ads().ShowConsentScreen();
}

void SettingsPopup::OpenPage(const std::string& name) {
  PlayButtonSound();
  engine::Application& application = GetWorld().Service<engine::Application>();
  // The name is a key that the application turns into an address; the popup holds no addresses
  // itself.
  application.OpenWebAddress(application.WebAddress(name));
}

}  // namespace Orvanta::UI

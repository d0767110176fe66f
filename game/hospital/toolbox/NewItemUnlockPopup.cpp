/*
 * Runs one presentation of a tool from opening to closing. Show resets the state, picks the
 * display model, puts the next skin on it and starts the entry tweens, while Update turns the
 * chosen model. Both buttons end in UnlockItem, continue directly and the other one after the
 * rewarded ad, and UnlockItem hides the popup before it hands the outcome to the callback given to
 * Show. The open and waiting flags decide whether a tap or a returning ad still counts.
 */
#include "game/hospital/toolbox/NewItemUnlockPopup.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdManager.h"
#include "game/feedback/AudioManager.h"
#include "game/hospital/toolbox/ToolboxItem.h"
#include "game/tools/ToolManager.h"
#include "game/ui/UserCoinPanel.h"

namespace Orvanta::Hospital::Toolbox {

namespace {

using DisplayField = engine::Ref<engine::SceneObject> NewItemUnlockPopup::*;

// Holds a pointer to member instead of an object, so one constant table serves whichever popup
// reads it through this->*.
struct DisplayEntry {
  EItem item;
  DisplayField field;
};

// The tools the popup can present, each with its display model.
constexpr DisplayEntry DISPLAY_OBJECTS[] = {
    {EItem::BandAid, &NewItemUnlockPopup::_bandAids},  {EItem::Vacuum, &NewItemUnlockPopup::_vacuum},
    {EItem::Scalpel, &NewItemUnlockPopup::_lancet},    {EItem::Coton, &NewItemUnlockPopup::_cotons},
    {EItem::Tweezers, &NewItemUnlockPopup::_tweezers}, {EItem::Scissors, &NewItemUnlockPopup::_scissors},
    {EItem::Shaver, &NewItemUnlockPopup::_shaver},     {EItem::Ultrasound, &NewItemUnlockPopup::_ultrasound},
    {EItem::Syringe, &NewItemUnlockPopup::_syringe},
};

constexpr float ENTRY_SECONDS = 0.2f;

void PlayCue(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(type, false);
}

// Works byte by byte; the lambda takes unsigned char because toupper is undefined for the negative
// values a plain char may hold.
std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

void SetLayerBelow(engine::SceneObject& object, int layer) {
  object.layer = layer;
  for (const auto& child : object.Children()) SetLayerBelow(*child, layer);
}

template <class T>
void ScaleToZero(const engine::Ref<T>& component) {
  if (T* c = component.Get()) c->gameObject.transform.SetLocalScale(engine::Vec3(0.0f));
}

// Gives an empty handle when the component is missing, which the caller can test. OutBack
// overshoots a little before settling at 1.
template <class T>
engine::TweenHandle ScaleIn(const engine::Ref<T>& component) {
  T* c = component.Get();
  if (!c) return {};
  return engine::DoScale(c->gameObject.transform, 1.0f, ENTRY_SECONDS).SetEase(engine::EEase::OutBack);
}

}  // namespace

void NewItemUnlockPopup::Initialize() {
  _isInitialized = true;
  _unlockedItemList.clear();
  _userCoinPanel = GetWorld().FindObjectOfType<UI::UserCoinPanel>(true);
  _allItems.clear();
  // Show hides the models through this map, while DisplayObject reads the table itself and so
  // works before Initialize too.
  for (const DisplayEntry& entry : DISPLAY_OBJECTS) _allItems[entry.item] = this->*(entry.field);
  if (engine::Button* tap = _tapToContinueButton.Get()) tap->onClick.Add(this, &NewItemUnlockPopup::OnTapToContinue);
  if (engine::Button* getIt = _getItButton.Get()) getIt->onClick.Add(this, &NewItemUnlockPopup::OnGetIt);
}

void NewItemUnlockPopup::OnDestroy() {
  _animSequence.Kill();
  // The listeners are added in Initialize, so a popup that never got that far has none to remove.
  if (!_isInitialized) return;
  if (engine::Button* tap = _tapToContinueButton.Get()) tap->onClick.Remove(this, &NewItemUnlockPopup::OnTapToContinue);
  if (engine::Button* getIt = _getItButton.Get()) getIt->onClick.Remove(this, &NewItemUnlockPopup::OnGetIt);
}

engine::SceneObject* NewItemUnlockPopup::DisplayObject(EItem type) const {
  for (const DisplayEntry& entry : DISPLAY_OBJECTS)
    if (entry.item == type) return (this->*(entry.field)).Get();
  return nullptr;
}

engine::Text* NewItemUnlockPopup::TapToContinueText() const {
  engine::Button* tap = _tapToContinueButton.Get();
  return tap ? tap->gameObject.GetComponentInChildren<engine::Text>(true) : nullptr;
}

void NewItemUnlockPopup::Show(EItem unlockedItemType, std::function<void(bool)> onPopupClose) {
  if (!_isInitialized) Initialize();
  _unlockedItemList.push_back(unlockedItemType);
  _lastUnlockedItemType = unlockedItemType;
  // A callback still waiting from an earlier Show is replaced here without being called.
  OnCloseEvent = std::move(onPopupClose);
  _isOpen = true;
  _isWaitingForAd = false;
  // Hide does not switch the buttons back on after OnGetIt disabled them, so each opening has to.
  SetButtonsInteractable(true);

  if (engine::Component* controller = _cameraController.Get()) controller->SetEnabled(false);
  if (UI::UserCoinPanel* coins = _userCoinPanel.Get()) coins->gameObject.SetActive(false);

  // Start values for PlayEntry. They must be set before the popup becomes active, or the parts
  // could be seen at full size first.
  ScaleToZero(_title);
  ScaleToZero(_unlockedItemName);
  ScaleToZero(_getItButton);
  if (engine::Text* tapText = TapToContinueText()) tapText->color.a = 0.0f;

  // Hide leaves the last model active inside the hidden showcase, so it is put away here.
  for (auto& [type, display] : _allItems)
    if (engine::SceneObject* d = display.Get()) d->SetActive(false);

  _selectedItem.Reset();
  engine::SceneObject* item = DisplayObject(unlockedItemType);
  if (item) {
    _selectedItem = item;
    ShowSkin(*item, unlockedItemType);
    engine::KillTweensOf(engine::TweenTarget(item->transform), true);  // an entry cut short ends at its full size
    // Read after the kill above and before the scale goes to zero; otherwise the model would grow
    // to a partial size or to nothing. Only x is used, so models are expected to be scaled evenly:
    // one resting at 1.5 grows from 0 to 1.5 in half a second.
    const engine::Vec3 endScale(item->transform.LocalScale().x);
    item->SetActive(true);
    item->transform.SetLocalScale(engine::Vec3(0.0f));
    engine::DoScale(item->transform, endScale, ITEM_GROW_SECONDS).SetEase(engine::EEase::OutBack);
  }
  if (engine::Text* name = _unlockedItemName.Get())
    name->text = UpperCase(item ? item->name : ToString(unlockedItemType));

  if (engine::SceneObject* showcase = _showcase.Get()) showcase->SetActive(true);
  gameObject.SetActive(true);
  PlayEntry();
}

void NewItemUnlockPopup::ShowSkin(engine::SceneObject& item, EItem type) {
  ToolManager* tools = ToolManager::instance.Get();
  const Tool* skin = tools ? tools->GetDisplayItemIndex(type) : nullptr;
  if (!skin || skin->uiPrefab.empty() || item.Children().empty()) return;
  // The first child is the display model's own look; skins shown before it make way.
  std::vector<engine::SceneObject*> earlier;
  // Collected first, so that destroying them cannot change the child list while it is being
  // walked.
  for (size_t i = 1; i < item.Children().size(); ++i) earlier.push_back(item.Children()[i].get());
  for (engine::SceneObject* old : earlier) GetWorld().DestroyImmediate(*old);
  engine::SceneObject& first = *item.Children().front();
  engine::SceneObject& copy =
      GetWorld().Instantiate(skin->uiPrefab, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), &item);
  // The copy takes its pose from the first child, which is switched off but kept, because the next
  // showing places its skin by it again.
  copy.transform.SetLocalPosition(first.transform.LocalPosition());
  copy.transform.SetLocalScale(first.transform.LocalScale());
  copy.transform.SetLocalRotation(first.transform.LocalRotation());
  SetLayerBelow(copy, ToolboxItem::TOOLBOX_LAYER);
  copy.SetActive(true);
  first.SetActive(false);
}

// Everything sits on one timeline counted from the opening: title at 0 s, name at 0.1 s and the
// get-it button at 0.2 s, each taking 0.2 s, then the continue text fading in from 3 s to 4 s.
// Only that text is late; its button is interactable from Show on. Killing the old sequence first
// keeps a quick second Show from running two entries at once.
void NewItemUnlockPopup::PlayEntry() {
  _animSequence.Kill();
  _animSequence = engine::NewSequence();
  _animSequence.Insert(0.0f, ScaleIn(_title));
  if (engine::TweenHandle name = ScaleIn(_unlockedItemName); name.Get()) _animSequence.Insert(0.1f, name);
  if (engine::TweenHandle getIt = ScaleIn(_getItButton); getIt.Get()) _animSequence.Insert(0.2f, getIt);
  if (engine::Text* tapText = TapToContinueText())
    _animSequence.Insert(TAP_TEXT_DELAY, engine::DoFade(*tapText, 1.0f, TAP_TEXT_FADE_SECONDS));
}

void NewItemUnlockPopup::Update() {
  // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02 s
  // turns the model by 1 degree, and a full turn takes 7.2 s.
  if (engine::SceneObject* item = _selectedItem.Get())
    item->transform.Rotate(engine::Vec3(0.0f, 1.0f, 0.0f), TURN_DEGREES_PER_SECOND * GetWorld().time.deltaTime);
}

void NewItemUnlockPopup::SetButtonsInteractable(bool interactable) {
  for (const engine::Ref<engine::Button>& button : {_tapToContinueButton, _getItButton})
    if (engine::Button* b = button.Get()) b->interactable = interactable;
}

void NewItemUnlockPopup::OnTapToContinue() {
  if (!_isOpen || _isWaitingForAd) return;
  PlayCue(AudioType::SkipButton);
  UnlockItem(false);
}

void NewItemUnlockPopup::OnGetIt() {
  if (!_isOpen || _isWaitingForAd) return;
  PlayCue(AudioType::x3RewardedButton);
  // Until the ad closes the popup waits: no second ad, and continue cannot slip in between.
  _isWaitingForAd = true;
  SetButtonsInteractable(false);
  // Holds a Ref rather than a bare pointer, because the popup may be destroyed while the ad runs.
  AdManager::DisplayRewarded(AdManager::NEW_ITEM_UNLOCKED, nullptr, [self = engine::Ref<NewItemUnlockPopup>(this)] {
    if (!self || !self->_isOpen) return;
    self->_isWaitingForAd = false;
    // Comes before UnlockItem, so the close callback finds the tool already opened when it goes on
    // to light the shelf.
    if (ToolManager* tools = ToolManager::instance.Get()) tools->OpenNewTool(self->_lastUnlockedItemType);
    self->UnlockItem(true);
  });
}

// Hiding first lets the callback see a closed popup. OnCloseEvent is emptied before the call, so
// it cannot run twice, and a callback that opens the popup again keeps the new one it passes in.
void NewItemUnlockPopup::UnlockItem(bool playAnim) {
  Hide();
  if (auto close = std::exchange(OnCloseEvent, nullptr)) close(playAnim);
}

// Does not call OnCloseEvent; that is left to UnlockItem. The coin panel and the camera controller
// are switched on whatever their state was before Show.
void NewItemUnlockPopup::Hide() {
  _isOpen = false;
  _isWaitingForAd = false;
  if (UI::UserCoinPanel* coins = _userCoinPanel.Get()) coins->gameObject.SetActive(true);
  _animSequence.Kill();
  _selectedItem.Reset();
  gameObject.SetActive(false);
  if (engine::SceneObject* showcase = _showcase.Get()) showcase->SetActive(false);
  if (engine::Component* controller = _cameraController.Get()) controller->SetEnabled(true);
}

}  // namespace Orvanta::Hospital::Toolbox

#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "game/vocabulary/EItem.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace Orvanta::UI {
class UserCoinPanel;
}

namespace Orvanta::Hospital::Toolbox {

// The popup that presents a tool just unlocked, turning slowly in its next skin. Tap to continue
// closes it; "get it" takes the skin into use after a rewarded ad (whatever the ad's outcome).
//
// The display models stand in a showcase of their own, away from the room, where a camera draws
// them into the popup's picture; the showcase is shown only while the popup is.
class NewItemUnlockPopup : public engine::Component {
 public:
  static constexpr float TURN_DEGREES_PER_SECOND = 50.0f;
  static constexpr float ITEM_GROW_SECONDS = 0.5f;
  static constexpr float TAP_TEXT_DELAY = 3.0f;
  static constexpr float TAP_TEXT_FADE_SECONDS = 1.0f;

  engine::Ref<engine::RectTransform> _title;
  engine::Ref<engine::Text> _unlockedItemName;
  engine::Ref<engine::Button> _tapToContinueButton;
  engine::Ref<engine::SceneObject> _bandAids;
  engine::Ref<engine::SceneObject> _vacuum;
  engine::Ref<engine::SceneObject> _lancet;
  engine::Ref<engine::SceneObject> _cotons;
  engine::Ref<engine::SceneObject> _tweezers;
  engine::Ref<engine::SceneObject> _scissors;
  engine::Ref<engine::SceneObject> _shaver;
  engine::Ref<engine::SceneObject> _ultrasound;
  engine::Ref<engine::SceneObject> _syringe;
  engine::Ref<engine::Button> _getItButton;
  // The hospital camera's controller: switched off while the popup is open.
  engine::Ref<engine::Component> _cameraController;
  // The display models and the camera that draws them.
  engine::Ref<engine::SceneObject> _showcase;

  void Initialize();
  // Opens the popup on the tool; `onPopupClose(tookWithAd)` is called once when it closes.
  void Show(EItem unlockedItemType, std::function<void(bool)> onPopupClose);
  void Hide();
  void UnlockItem(bool playAnim);

  bool IsOpen() const { return _isOpen; }
  EItem Presented() const { return _lastUnlockedItemType; }
  engine::SceneObject* SelectedItem() const { return _selectedItem.Get(); }
  // The display object of a tool, or null when the popup has none for it.
  engine::SceneObject* DisplayObject(EItem type) const;
  const std::vector<EItem>& UnlockedItemList() const { return _unlockedItemList; }

  void Update() override;
  void OnDestroy() override;

 private:
  void OnTapToContinue();
  void OnGetIt();
  void ShowSkin(engine::SceneObject& item, EItem type);
  void PlayEntry();
  void SetButtonsInteractable(bool interactable);
  engine::Text* TapToContinueText() const;

  std::map<EItem, engine::Ref<engine::SceneObject>> _allItems;
  bool _isInitialized = false;
  engine::SequenceHandle _animSequence;
  std::function<void(bool)> OnCloseEvent;
  engine::Ref<UI::UserCoinPanel> _userCoinPanel;
  engine::Ref<engine::SceneObject> _selectedItem;
  std::vector<EItem> _unlockedItemList;
  EItem _lastUnlockedItemType = EItem::None;
  bool _isOpen = false;
  bool _isWaitingForAd = false;
};

}  // namespace Orvanta::Hospital::Toolbox

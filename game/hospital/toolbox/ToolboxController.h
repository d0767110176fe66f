#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/Level.h"
#include "game/vocabulary/EItem.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Button;
class Material;
class SceneObject;
class VirtualCamera;
}  // namespace engine

namespace Orvanta::Hospital::Toolbox {

class NewItemUnlockPopup;
class ToolboxItem;

// The hospital's toolbox: the unlocked tools, saved under "toolbox_data", and the shelf that shows
// them lit (the others greyed out). A level whose first reward reaches 100 percent unlocks its tool;
// the next time the hospital comes up the new-tool popup presents it, then its shelf model lights
// up, with a close-up when the player took the new skin with an ad.
class ToolboxController : public engine::Component {
 public:
  static constexpr float UNLOCK_PERCENT = 100.0f;
  static constexpr int REVEAL_PRIORITY = 50;
  static constexpr int RESTING_PRIORITY = 1;
  static constexpr float REVEAL_DELAY = 0.2f;   // seconds after the popup closes before the shelf shows
  static constexpr float BACK_UI_DELAY = 0.5f;  // seconds after back before the hospital interface returns

  engine::Ref<engine::VirtualCamera> _toolboxCamera;
  std::vector<engine::Ref<ToolboxItem>> _toolboxItems;
  std::shared_ptr<engine::Material> _disableMaterial;
  engine::Ref<engine::Button> _backButton;
  engine::Ref<engine::SceneObject> _upgradeUIPanel;
  engine::Ref<NewItemUnlockPopup> _newItemUnlockPopup;

  const std::vector<EItem>& UnlockedItems() const { return _unlockedItemsId; }
  // The tool unlocked by the last level and not presented yet; None when there is none.
  EItem PendingItem() const { return _unlockedItemType; }
  ToolboxItem* FindItem(EItem type) const;

  void Start() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void Load();
  void Save() const;
  void OnLevelCompleteEvent(int levelId, const std::vector<LevelCompleteReward>& rewards);
  void OnMetaGameLoaded();
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);
  void OnPopupClosed(bool playAnim);
  void OnBackButton();
  void SetToolboxPriority(int priority);
  void SetUpgradePanelShown(bool shown);

  std::vector<EItem> _unlockedItemsId;
  EItem _unlockedItemType = EItem::None;
  bool _isSubscribed = false;
};

}  // namespace Orvanta::Hospital::Toolbox

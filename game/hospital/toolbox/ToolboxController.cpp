/*
 * Carries an unlock from the end of a level to the lit shelf. A completed level saves the tool and
 * leaves it pending; the next hospital load hands it to the popup, whose closing either lights the
 * model at once or plays a timed close-up. The close-up leaves the shelf camera raised and the
 * upgrade panel hidden until the back button or the next level load puts them back. Delayed steps
 * hold a Ref to the controller and do nothing once it is gone.
 */
#include "game/hospital/toolbox/ToolboxController.h"

#include <chrono>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/feedback/AudioManager.h"
#include "game/hospital/UpgradeController.h"
#include "game/hospital/toolbox/NewItemUnlockPopup.h"
#include "game/hospital/toolbox/ToolboxData.h"
#include "game/hospital/toolbox/ToolboxItem.h"
#include "game/level/LevelManager.h"
#include "game/utils/TaviCoroutine.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta::Hospital::Toolbox {

namespace {

using Seconds = std::chrono::duration<float>;

void ShowHospitalInterface(bool shown) {
  if (UpgradeController* hospital = UpgradeController::Instance.Get()) {
    if (shown) hospital->ActivateUI();
    else hospital->DisableUI();
  }
}

}  // namespace

void ToolboxController::Start() {
  // The pending tool is not stored: after a restart, a saved tool is simply lit by Initialize,
  // without the popup.
  _unlockedItemType = EItem::None;
  Initialize();
  LevelManager::OnMetaGameLoaded.Add(this, &ToolboxController::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Add(this, &ToolboxController::OnLevelLoaded);
}

void ToolboxController::OnDestroy() {
  // Set by Initialize, so a controller destroyed before its Start has nothing to remove.
  if (!_isSubscribed) return;
  LevelManager::OnMetaGameLoaded.Remove(this, &ToolboxController::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Remove(this, &ToolboxController::OnLevelLoaded);
  LevelManager::OnLevelCompleteEvent.Remove(this, &ToolboxController::OnLevelCompleteEvent);
  if (engine::Button* back = _backButton.Get()) back->onClick.Remove(this, &ToolboxController::OnBackButton);
}

void ToolboxController::Initialize() {
  _isSubscribed = true;
  LevelManager::OnLevelCompleteEvent.Add(this, &ToolboxController::OnLevelCompleteEvent);
  Load();
  for (const engine::Ref<ToolboxItem>& item : _toolboxItems)
    if (ToolboxItem* i = item.Get()) {
      // Must come before Disable: it records the model's real materials, and in the other order
      // RestoreMaterials would put the disabled look back.
      i->Initialize();
      i->Disable(_disableMaterial);
    }
  if (engine::Button* back = _backButton.Get()) {
    back->onClick.Add(this, &ToolboxController::OnBackButton);
    back->gameObject.SetActive(false);
  }
  SetToolboxPriority(RESTING_PRIORITY);
  // Runs after the loop above, since ForceEnable relies on the recorded materials and a later
  // Disable would grey the tool again.
  for (const EItem unlocked : _unlockedItemsId)
    if (ToolboxItem* item = FindItem(unlocked)) item->ForceEnable();
}

void ToolboxController::Load() {
  const std::string text = engine::SettingsStore::Instance().GetString(Constants::TOOLBOX_DATA, "");
  const std::optional<std::vector<EItem>> read = ToolboxData::Deserialize(text);
  _unlockedItemsId = read.value_or(std::vector<EItem>());
  // The stored text stays as it is until the next unlock writes the list again.
  if (!read) engine::Log::Warning("ToolboxController: unreadable toolbox data, starting with no tool: " + text);
  else if (!text.empty() && ToolboxData::Serialize(*read) != text)
    engine::Log::Warning("ToolboxController: toolbox data \"" + text + "\" read as " + ToolboxData::Serialize(*read));
}

void ToolboxController::Save() const {
  engine::SettingsStore::Instance().SetString(Constants::TOOLBOX_DATA, ToolboxData::Serialize(_unlockedItemsId));
}

ToolboxItem* ToolboxController::FindItem(EItem type) const {
  for (const engine::Ref<ToolboxItem>& item : _toolboxItems)
    if (item && item->ItemType == type) return item.Get();
  return nullptr;
}

void ToolboxController::OnLevelCompleteEvent(int, const std::vector<LevelCompleteReward>& rewards) {
  if (rewards.empty()) return;
  // Only the first reward is looked at, and only at exactly 100: one at 99.5 unlocks nothing, and
  // a second reward at 100 is ignored.
  const LevelCompleteReward& first = rewards.front();
  if (first.openPercent != UNLOCK_PERCENT) return;
  // A reward of no tool unlocks nothing: it would list None and present an empty popup.
  if (first.levelEndItem == EItem::None) return;
  // A tool already listed is not added again, yet it still becomes pending and is presented.
  // Saving here rather than when the popup closes means the unlock does not depend on reaching the
  // hospital. A second unlock before that replaces the pending tool, though both stay in the saved
  // list.
  ToolboxData::Add(_unlockedItemsId, first.levelEndItem);
  Save();
  _unlockedItemType = first.levelEndItem;
}

void ToolboxController::OnMetaGameLoaded() {
  if (_unlockedItemType == EItem::None) return;
  NewItemUnlockPopup* popup = _newItemUnlockPopup.Get();
  if (!popup) {
    // Nothing to present it with: the tool is simply lit.
    OnPopupClosed(false);
    return;
  }
  ShowHospitalInterface(false);
  SetUpgradePanelShown(false);
  popup->Show(_unlockedItemType, [self = engine::Ref<ToolboxController>(this)](bool playAnim) {
    if (self) self->OnPopupClosed(playAnim);
  });
}

void ToolboxController::OnPopupClosed(bool playAnim) {
  // Looked up before the pending tool is cleared, as the search needs it. Clearing it keeps the
  // next hospital load from presenting the same tool again.
  ToolboxItem* reward = FindItem(_unlockedItemType);
  _unlockedItemType = EItem::None;
  // The close-up needs both the ad and a model on the shelf; in any other case the interface and
  // the panel return at once.
  if (playAnim && reward) {
    Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(
        Seconds(REVEAL_DELAY), [self = engine::Ref<ToolboxController>(this), item = engine::Ref<ToolboxItem>(reward)] {
          if (!self) return;
          self->SetToolboxPriority(REVEAL_PRIORITY);
          // With no model left to reveal, this leaves as the back button would; otherwise the
          // interface would stay hidden.
          if (!item) return self->OnBackButton();
          // The callback runs when the item's own close-up ends. Only then do the back button and
          // the hospital interface appear, while the upgrade panel waits for back or for a level
          // to load.
          item->Enable([self] {
            if (!self) return;
            if (engine::Button* back = self->_backButton.Get()) back->gameObject.SetActive(true);
            ShowHospitalInterface(true);
          });
        });
    return;
  }
  if (reward) reward->ForceEnable();
  SetUpgradePanelShown(true);
  ShowHospitalInterface(true);
}

void ToolboxController::OnBackButton() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::SkipButton, false);
  SetToolboxPriority(RESTING_PRIORITY);
  if (engine::Button* back = _backButton.Get()) back->gameObject.SetActive(false);
  Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(Seconds(BACK_UI_DELAY),
                                                           [self = engine::Ref<ToolboxController>(this)] {
                                                             if (!self) return;
                                                             ShowHospitalInterface(true);
                                                             self->SetUpgradePanelShown(true);
                                                           });
}

void ToolboxController::OnLevelLoaded(const Level&, int, bool) {
  // Play may be pressed while the shelf is still in view (the interface returns as a reveal ends):
  // the shelf's camera must not stay above the level's cameras.
  SetToolboxPriority(RESTING_PRIORITY);
  if (engine::Button* back = _backButton.Get()) back->gameObject.SetActive(false);
  // A reveal that was left without pressing back still has the panel hidden.
  SetUpgradePanelShown(true);
}

void ToolboxController::SetToolboxPriority(int priority) {
  if (engine::VirtualCamera* camera = _toolboxCamera.Get()) camera->SetPriority(priority);
}

void ToolboxController::SetUpgradePanelShown(bool shown) {
  if (engine::SceneObject* panel = _upgradeUIPanel.Get()) panel->SetActive(shown);
}

}  // namespace Orvanta::Hospital::Toolbox

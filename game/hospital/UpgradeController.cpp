/*
 * Runs the hospital's purchases and switches between hospital and level. Awake loads the saved
 * levels, sorts the child pieces by kind and shows the bought ones without animation; Start then
 * either begins a level or announces the hospital. UpgradeItem raises and saves a level, then
 * hands over to the piece's animation, whose callback ends the purchase in OnUpgradeAnimationDone.
 * The two animation events bracket that stretch for listeners such as the hospital camera. The
 * levels live in `userUpgradeData`, and a level matches the piece whose Id equals it.
 */
#include "game/hospital/UpgradeController.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/feedback/AudioManager.h"
#include "game/hospital/UpgradeBaseComponent.h"
#include "game/level/LevelManager.h"
#include "game/utils/TaviCoroutine.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta::Hospital {

namespace {

constexpr int UNUSED_PIECE = -1;

// Prices of levels 0 to 22; level 0 is the starting piece and is never charged.
std::vector<int> PriceList(int firstLevel) {
  // The 14 listed prices cover levels 0 to 13, and the resize fills 14 to 22 with 1976. For Decor,
  // level 1 costs 50, level 2 costs 250 and level 14 costs 1976.
  std::vector<int> prices = {0, firstLevel, 250, 270, 297, 333, 379, 440, 519, 623, 760, 942, 1187, 1520};
  prices.resize(23, 1976);
  return prices;
}

// With repeated Ids the first piece in the list wins. References to pieces that no longer exist
// are skipped.
UpgradeBaseComponent* FindPiece(const UpgradeController::PieceList& pieces, int id) {
  for (const engine::Ref<UpgradeBaseComponent>& piece : pieces)
    if (piece && piece->Id == id) return piece.Get();
  return nullptr;
}

void SetObjectActive(engine::Component* component, bool active) {
  if (component) component->gameObject.SetActive(active);
}

}  // namespace

UpgradeController::UpgradeController()
    : _prices{{UpgradeType::Station, PriceList(100)},
              {UpgradeType::Decor, PriceList(50)},
              {UpgradeType::Furniture, PriceList(100)}} {}

void UpgradeController::Awake() {
  Instance = this;
  _levelManager = FindLevelManager();
  userUpgradeData = Load();
  CollectPieces();

  // Has to come before ShowBoughtPieces: Activate works on hidden objects, and unused pieces are
  // still in the lists here, so they get hidden too and then stay hidden.
  for (PieceList* pieces : {&_decorUpgrades, &_stationUpgrades, &_furnitureUpgrades})
    for (const engine::Ref<UpgradeBaseComponent>& piece : *pieces)
      if (piece) piece->Disable();
  ShowBoughtPieces(_decorUpgrades, UpgradeType::Decor);
  ShowBoughtPieces(_stationUpgrades, UpgradeType::Station);
  ShowBoughtPieces(_furnitureUpgrades, UpgradeType::Furniture);
  // Counted after ShowBoughtPieces has dropped the unused pieces, because SetUpgradeLevel takes
  // count - 1 as the top level: 23 pieces with Ids 0 to 22 allow level 22.
  userUpgradeData.Initialize(static_cast<int>(_stationUpgrades.size()), static_cast<int>(_decorUpgrades.size()),
                             static_cast<int>(_furnitureUpgrades.size()));

  LevelManager::OnMetaGameLoaded.Add(this, &UpgradeController::OnMetaGameLoaded);
  if (engine::Button* play = _loadLevelButton.Get())
    play->onClick.Add(this, &UpgradeController::OnLoadLevelButtonClick);
  if (engine::Button* settings = _settingsButton.Get())
    settings->onClick.Add(this, &UpgradeController::OnSettingsButtonClick);
}

void UpgradeController::Start() {
  if (!_levelManager) _levelManager = FindLevelManager();
  // Nothing finished yet: the very first launch goes straight into level 1, as if play were tapped.
  if (_levelManager && _levelManager->GetLevelId() == 0) {
    // Raising the click reaches OnLoadLevelButtonClick, subscribed in Awake, along with any other
    // listener on the button. OnMetaGameLoaded is not raised on this path.
    if (engine::Button* play = _loadLevelButton.Get()) play->onClick.Raise();
    else OnLoadLevelButtonClick();
    return;
  }
  LevelManager::OnMetaGameLoaded.Raise();
}

void UpgradeController::OnDestroy() {
  LevelManager::OnMetaGameLoaded.Remove(this, &UpgradeController::OnMetaGameLoaded);
  if (engine::Button* play = _loadLevelButton.Get())
    play->onClick.Remove(this, &UpgradeController::OnLoadLevelButtonClick);
  if (engine::Button* settings = _settingsButton.Get())
    settings->onClick.Remove(this, &UpgradeController::OnSettingsButtonClick);
  if (Instance.Get() == this) Instance.Reset();
}

// The static instance may not be set yet when Awake asks, so the scene is searched as well, and
// Start and the play button try again while the reference is empty.
LevelManager* UpgradeController::FindLevelManager() {
  if (LevelManager* manager = LevelManager::instance.Get()) return manager;
  return GetWorld().FindObjectOfType<LevelManager>();
}

void UpgradeController::CollectPieces() {
  _decorUpgrades.clear();
  _stationUpgrades.clear();
  _furnitureUpgrades.clear();
  for (UpgradeBaseComponent* piece : gameObject.GetComponentsInChildren<UpgradeBaseComponent>()) {
    switch (piece->UpgradeType) {
      case UpgradeType::Decor: _decorUpgrades.emplace_back(piece); break;
      case UpgradeType::Station: _stationUpgrades.emplace_back(piece); break;
      case UpgradeType::Furniture: _furnitureUpgrades.emplace_back(piece); break;
      case UpgradeType::None: break;
    }
  }
  // These are copies, taken before ShowBoughtPieces removes unused entries from the originals.
  // UpgradeItem searches them by Id for the next level, so a leftover piece with Id -1 is not
  // picked; a later change to one set of lists does not reach the other.
  _allUpgradeLists = {{UpgradeType::Decor, _decorUpgrades},
                      {UpgradeType::Station, _stationUpgrades},
                      {UpgradeType::Furniture, _furnitureUpgrades}};
}

void UpgradeController::ShowBoughtPieces(PieceList& pieces, UpgradeType type) {
  std::erase_if(pieces,
                [](const engine::Ref<UpgradeBaseComponent>& piece) { return !piece || piece->Id == UNUSED_PIECE; });
  // Every bought level shows its piece, each on top of the earlier ones. Only Ids that exist are
  // visited, so a saved level far above the pieces costs nothing.
  int highestId = -1;
  for (const engine::Ref<UpgradeBaseComponent>& piece : pieces) highestId = std::max(highestId, piece->Id);
  // Id 0 shows even when nothing is bought. With no pieces highestId stays -1 and the loop does
  // not run; a saved level of 40 with pieces up to 22 stops at 22.
  const int last = std::min(userUpgradeData.GetUpgradeLevel(type), highestId);
  for (int id = 0; id <= last; ++id)
    if (UpgradeBaseComponent* piece = FindPiece(pieces, id)) piece->Activate(false, nullptr);
}

bool UpgradeController::IsUpdateAvailable(UpgradeType type) const {
  if (type == UpgradeType::None) return false;
  const int level = userUpgradeData.GetUpgradeLevel(type);
  // A stored level can be as high as the largest int, and adding 1 to that would overflow, hence
  // the check before the lookup.
  return level < std::numeric_limits<int>::max() && FindPiece(GetUpgradeList(type), level + 1) != nullptr;
}

int UpgradeController::GetPrice(UpgradeType upgradeType, int index) const {
  const auto prices = _prices.find(upgradeType);
  if (prices == _prices.end()) return 0;
  const std::vector<int>& list = prices->second;
  // The index is held within the list, so 30 gives the price of level 22 and a negative index
  // gives entry 0, which is 0.
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

const UpgradeController::PieceList& UpgradeController::GetUpgradeList(UpgradeType type) const {
  // Static, so that the reference returned for None stays valid after the call.
  static const PieceList NONE;
  switch (type) {
    case UpgradeType::Decor: return _decorUpgrades;
    case UpgradeType::Station: return _stationUpgrades;
    case UpgradeType::Furniture: return _furnitureUpgrades;
    case UpgradeType::None: break;
  }
  return NONE;
}

bool UpgradeController::UpgradeItem(UpgradeType type) {
  const auto all = _allUpgradeLists.find(type);
  if (all == _allUpgradeLists.end()) return false;
  const int level = userUpgradeData.GetUpgradeLevel(type);
  // The piece is looked up before the level is raised: a level without a piece is never bought,
  // so the level in memory and the saved one cannot part.
  UpgradeBaseComponent* piece = level < std::numeric_limits<int>::max() ? FindPiece(all->second, level + 1) : nullptr;
  if (!piece) {
    // Tells a gap from the end of the list. Pieces 0, 1 and 3 at level 1 give 3 - 1 > 1 and a
    // warning, since piece 2 is absent; pieces 0, 1 and 2 at level 2 return false quietly.
    if (userUpgradeData.GetCount(type) - 1 > level)
      engine::Log::Warning("UpgradeController: no " + ToString(type) + " piece for level " + std::to_string(level + 1));
    return false;
  }
  if (!userUpgradeData.SetUpgradeLevel(type)) return false;

  SetObjectActive(_loadLevelButton.Get(), false);
  OnUpgradeAnimStart.Raise();
  // Saved before the animation begins, so a purchase is kept even if the game closes while the
  // piece is coming in.
  Save();
  auto& routines = Helpers::CoroutineUtils::TaviCoroutine::Instance();
  routines.StopTimer(_particleTimer);
  _particleTimer = routines.Timer(std::chrono::duration<float>(PARTICLE_DELAY),
                                  [self = engine::Ref<UpgradeController>(this), particles = _cameraParticles] {
                                    if (self && particles) particles->SetActive(true);
                                  });
  piece->Activate(true, [self = engine::Ref<UpgradeController>(this)] {
    if (self) self->OnUpgradeAnimationDone();
  });
  return true;
}

// Ends what UpgradeItem began. A single default drop that replaces nothing takes 0.5 + 0.6 s and
// settles 1.2 s later, at 2.3 s, so the sparkles due at 1.2 s show for about 1.1 s. A piece with
// nothing to animate settles at 1.2 s, just when they are due.
void UpgradeController::OnUpgradeAnimationDone() {
  engine::Log::Debug("Upgrade Animation Completed!");
  // A piece that settles before the sparkles are due must not leave them on afterwards.
  Helpers::CoroutineUtils::TaviCoroutine::Instance().StopTimer(_particleTimer);
  _particleTimer = {};
  if (engine::SceneObject* particles = _cameraParticles.Get()) particles->SetActive(false);
  SetObjectActive(_loadLevelButton.Get(), true);
  OnUpgradeAnimComplete.Raise();
}

void UpgradeController::Save() {
  const std::string json = userUpgradeData.Serialize();
  engine::SettingsStore::Instance().SetString(Constants::UPGRADE_DATA, json);
  engine::Log::Debug("Hospital Upgrade Data Saved! : " + json);
}

UserUpgradeData UpgradeController::Load() const {
  const std::string text = engine::SettingsStore::Instance().GetString(Constants::UPGRADE_DATA, "");
  if (text.empty()) return UserUpgradeData();
  if (std::optional<UserUpgradeData> data = UserUpgradeData::Deserialize(text)) return *data;
  // The stored text stays as it is until the next purchase; nothing in it could be read.
  engine::Log::Warning("UpgradeController: unreadable hospital data, starting from level 0: " + text);
  return UserUpgradeData();
}

void UpgradeController::DisableUI() { SetObjectActive(_upgradeCanvas.Get(), false); }
void UpgradeController::ActivateUI() { SetObjectActive(_upgradeCanvas.Get(), true); }

void UpgradeController::OnMetaGameLoaded() {
  SetObjectActive(cameraBrain.Get(), true);
  SetObjectActive(_upgradeCanvas.Get(), true);
}

void UpgradeController::OnLoadLevelButtonClick() {
  PlayButtonSound();
  SetObjectActive(cameraBrain.Get(), false);
  SetObjectActive(_upgradeCanvas.Get(), false);
  if (!_levelManager) _levelManager = FindLevelManager();
  if (LevelManager* manager = _levelManager.Get()) manager->LoadLevel();
  else engine::Log::Error("UpgradeController: no level manager to load a level");
}

void UpgradeController::OnSettingsButtonClick() {
  PlayButtonSound();
  // Without a popup to bring it back, the hospital interface stays up.
  if (!_settingsPopup) return;
  // Switches the canvas component rather than its object, so it stays separate from the object
  // switching in DisableUI, ActivateUI and the level changes. The handler holds the canvas alone,
  // not this controller.
  if (engine::Canvas* canvas = _upgradeCanvas.Get()) canvas->SetEnabled(false);
  _settingsPopup([canvas = _upgradeCanvas] {
    if (canvas) canvas->SetEnabled(true);
  });
}

void UpgradeController::PlayButtonSound() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::SkipButton, false);
}

}  // namespace Orvanta::Hospital

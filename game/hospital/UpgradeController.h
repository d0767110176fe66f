#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/hospital/UpgradeType.h"
#include "game/hospital/UserUpgradeData.h"

namespace engine {
class Button;
class CameraBrain;
class Canvas;
class SceneObject;
}  // namespace engine

namespace Orvanta {
class LevelManager;
}

namespace Orvanta::Hospital {

class UpgradeBaseComponent;

// The hospital between levels: the player's upgrade levels and their prices, saved under
// "hospital_data"; the pieces below it that show the bought levels; the hospital interface with
// its play and settings buttons. On its first frame it either starts level 1 at once (nothing
// finished yet) or brings up the hospital.
class UpgradeController : public engine::Component {
 public:
  using PieceList = std::vector<engine::Ref<UpgradeBaseComponent>>;

  static constexpr float PARTICLE_DELAY = 1.2f;  // seconds into a purchase before the sparkles

  static inline engine::Ref<UpgradeController> Instance;

  UpgradeController();

  UserUpgradeData userUpgradeData;
  // The brain on the hospital's own camera: its object is shown while the hospital is on screen
  // and hidden while a level is played, when the game camera takes over.
  engine::Ref<engine::CameraBrain> cameraBrain;
  engine::Ref<engine::SceneObject> _cameraParticles;  // shown while a bought piece comes in
  engine::Ref<engine::Button> _loadLevelButton;
  engine::Ref<engine::Canvas> _upgradeCanvas;
  engine::Ref<engine::Button> _settingsButton;
  // Opens the settings popup; the popup calls the handler it is given once, when it closes.
  std::function<void(std::function<void()> onHide)> _settingsPopup;

  engine::Event<> OnUpgradeAnimStart;
  engine::Event<> OnUpgradeAnimComplete;

  // A piece stands ready for the kind's next level.
  bool IsUpdateAvailable(UpgradeType type) const;
  // Entry `index` of the kind's price list; past the list, its last entry; None costs nothing.
  int GetPrice(UpgradeType upgradeType, int index) const;
  // Buys the kind's next level (the caller has taken the coins): saves it and brings its piece in.
  // False, with nothing changed, when no piece stands for that level.
  bool UpgradeItem(UpgradeType type);
  void DisableUI();
  void ActivateUI();
  // The kind's pieces in scene order, without unused ones; empty for None.
  const PieceList& GetUpgradeList(UpgradeType type) const;

  void OnLoadLevelButtonClick();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Save();
  UserUpgradeData Load() const;
  void CollectPieces();
  void ShowBoughtPieces(PieceList& pieces, UpgradeType type);
  void OnMetaGameLoaded();
  void OnSettingsButtonClick();
  void OnUpgradeAnimationDone();
  LevelManager* FindLevelManager();
  static void PlayButtonSound();

  std::map<UpgradeType, std::vector<int>> _prices;
  engine::Ref<LevelManager> _levelManager;
  PieceList _decorUpgrades;
  PieceList _stationUpgrades;
  PieceList _furnitureUpgrades;
  std::map<UpgradeType, PieceList> _allUpgradeLists;
  engine::RoutineHandle _particleTimer;
};

}  // namespace Orvanta::Hospital

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/level/Level.h"
#include "game/vocabulary/EOperationType.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class SceneObject;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Orvanta {

class Fruit;

// The scene's single level manager: the level list of the player's group, the index of the level
// being played, its patient, and the game events through which the subsystems talk.
class LevelManager : public engine::Component {
 public:
  // Refused: the level cannot be played (its patient or one of its stages is not there); the
  // player can only leave it.
  enum class EState : std::int32_t { None = 0, Ready = 1, Start = 2, End = 3, Refused = 4 };

  static inline engine::Ref<LevelManager> instance;

  // Game events. Handlers are called in the order they were added.
  static inline engine::Event<> OnMetaGameLoaded;
  static inline engine::Event<const Level&, int, bool> OnLevelLoadedEvent;  // level, levelNumber, isVIP
  static inline engine::Event<> OnLevelStartEvent;
  static inline engine::Event<int, const std::vector<LevelCompleteReward>&>
      OnLevelCompleteEvent;  // finished levelNumber, rewards
  static inline engine::Event<EOperationType> OnOperationStart;
  static inline engine::Event<EOperationType, engine::VirtualCamera&> OnCameraChange;
  static inline engine::Event<EOperationType> OnOperationComplete;
  // The level cannot be played: level, levelNumber, why. Raised after OnLevelLoadedEvent when it
  // is refused as it loads, or in the middle of play when it reaches a stage that is not there.
  static inline engine::Event<const Level&, int, const std::string&> OnLevelRefused;

  // Requests to the subsystems that answer the level flow: the ad rules (initialise, show and hide
  // the banner), the sound player (the level-end cue, not looped), the stitch tool (switch off at
  // level completion) and the level-end jump (the patient's transform).
  static inline engine::Event<> OnAdsInitialize;
  static inline engine::Event<> OnBannerShow;
  static inline engine::Event<> OnBannerHide;
  static inline engine::Event<> OnLevelEndCue;
  static inline engine::Event<> OnStitchControllerDisable;
  static inline engine::Event<engine::Transform&> OnFruitJump;

  // Empties every static event of the level flow (these and the patient's).
  static void ClearStaticEvents();

  // The player's group in an A/B test: 0 for the first group, else the group's number. A test the
  // service does not know, or a group that is not a number, counts as 0.
  static int GetAbTestGroup(const std::string& test);

  engine::Ref<engine::Transform> spawnPoint;  // where patients appear
  engine::Ref<engine::SceneObject> levelEndStarParticle;
  engine::Ref<engine::SceneObject> levelEndHeartParticle;
  std::string operationEndParticle;                   // prefab of the confetti shown between stages
  engine::Ref<engine::SceneObject> fruitJumphandler;  // the object of the level-end jump
  std::vector<std::shared_ptr<Level>> levels;         // sorted level list of the active group
  bool isVIPLevelPlaying = false;
  int editorLevelNumber = 0;  // editor-time settings, not read by the game
  bool ignoreEditor = false;
  std::string levelGroup = "A";

  void LoadLevel();
  void StartLevel();
  void LevelComplete();
  void SkipLevel();
  // Ends the level at once as one that cannot be played: the line "LevelManager: level N (file)
  // cannot be played: why" is logged, OnLevelRefused raised, and the saved level moves on, so
  // that the way back to the hospital leads to the next patient. A second refusal of the same
  // level is ignored.
  void RefuseLevel(const std::string& why);

  Fruit* GetCurrentFruit() const;
  int GetLevelId() const { return levelNumber; }
  // The number after `levelNumber`, stopping at the largest int rather than wrapping to a negative one.
  static int NextLevelNumber(int levelNumber);
  const Level* GetCurrentLevel() const { return currentLevel.get(); }
  EState GetLevelState() const { return levelState; }
  const std::string& GetRefusal() const { return refusal; }  // why the level was refused; empty if it was not
  // levelNumber * 1000 + stageNumber + 1001, as decimal text.
  std::string GetLevelIdForAnalytics(int stageNumber) const;
  // Coins of the level just finished (isAfterLevel) or of the one to play.
  int GetLevelMoney(bool isAfterLevel) const;
  // Coins of level index levelId; -1 stands for levelNumber.
  int GetLevelMoney(int levelId) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadLevelList();
  bool SpawnFruit();  // false when the level was refused for its patient
  void AnnounceRefusal();
  void OnLevelLoaded(const Level& level, int number, bool isVIP);
  void OnLevelStart();
  void OnMetaGameOpened();
  void OnLevelComplete(int number, const std::vector<LevelCompleteReward>& rewards);

  const std::vector<int> LevelEarnings{50,   65,   75,   100,  500,  125,  160,  200,  250,  1250, 325,  385,
                                       500,  600,  2500, 750,  950,  1000, 1000, 3000, 1000, 1000, 1000, 1000,
                                       3000, 1000, 1000, 1000, 1000, 3000, 1000, 1000, 1000, 1000, 3000, 1000};
  std::shared_ptr<Level> currentLevel;
  int levelNumber = 0;  // only grows; the list index wraps, this number does not
  engine::Ref<Fruit> currentFruit;
  EState levelState = EState::None;
  std::string refusal;
  bool isLoading = false;  // a refusal while the level loads is announced once it has loaded
};

}  // namespace Orvanta

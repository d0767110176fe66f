#include "game/level/LevelManager.h"

#include <algorithm>
#include <limits>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/level/CustomComparer.h"
#include "game/level/Fruit.h"
#include "game/level/MoneyController.h"

namespace Orvanta {

namespace {
constexpr const char* LAST_PLAYED_LEVEL = "LastPlayedLevel";
constexpr int TARGET_FRAME_RATE = 300;
constexpr int LAST_LEVEL_WITH_REWARDS = 26;
constexpr int LAST_LEVEL_WITH_REWARDS_WITHOUT_NEW_SKINS = 11;
constexpr int VIP_LEVEL_MONEY = 3000;
constexpr int LEVEL_MONEY = 1000;
}  // namespace

int LevelManager::NextLevelNumber(int levelNumber) {
  return levelNumber < std::numeric_limits<int>::max() ? levelNumber + 1 : levelNumber;
}

void LevelManager::ClearStaticEvents() {
  OnMetaGameLoaded.Clear();
  OnLevelLoadedEvent.Clear();
  OnLevelStartEvent.Clear();
  OnLevelCompleteEvent.Clear();
  OnOperationStart.Clear();
  OnCameraChange.Clear();
  OnOperationComplete.Clear();
  OnLevelRefused.Clear();
  OnAdsInitialize.Clear();
  OnBannerShow.Clear();
  OnBannerHide.Clear();
  OnLevelEndCue.Clear();
  OnStitchControllerDisable.Clear();
  OnFruitJump.Clear();
  Fruit::ClearStaticEvents();
}

int LevelManager::GetAbTestGroup(const std::string& test) {
  return engine::IAnalytics::ParseInt(engine::Publisher::Analytics().GetAbGroup(test)).value_or(0);
}

void LevelManager::Awake() {
  if (instance && instance.Get() != this) {
    GetWorld().Destroy(*this);
    return;
  }
  instance = this;
  engine::Application& application = GetWorld().Service<engine::Application>();
  application.SetMultiTouchEnabled(false);
  application.SetTargetFrameRate(TARGET_FRAME_RATE);
  OnAdsInitialize.Raise();
  LoadLevelList();
  levelNumber = std::max(engine::SettingsStore::Instance().GetInt(LAST_PLAYED_LEVEL, 0), 0);
  MoneyController::PayPendingReward();
  OnLevelLoadedEvent.Add(this, &LevelManager::OnLevelLoaded);
  OnLevelStartEvent.Add(this, &LevelManager::OnLevelStart);
  OnLevelCompleteEvent.Add(this, &LevelManager::OnLevelComplete);
  OnMetaGameLoaded.Add(this, &LevelManager::OnMetaGameOpened);
}

void LevelManager::OnDestroy() {
  if (instance.Get() != this) return;  // a second manager that removed itself
  // The events outlive the scene; whatever is still attached belongs to the scene going away.
  ClearStaticEvents();
  instance.Reset();
}

void LevelManager::LoadLevelList() {
  levelGroup = GetAbTestGroup("level_ab_test") == 0 ? "A" : "B";
  const std::string folder = "Levels/" + levelGroup;
  levels.clear();
  for (const auto& [name, reader] : engine::Resources::ReadAll(folder))
    levels.push_back(std::make_shared<Level>(Level::Read(reader, name)));
  // Without a level nothing could ever be loaded: stop at start-up rather than later.
  if (levels.empty()) throw engine::ContentError(folder, "", "holds no level");
  CustomComparer::Sort(levels);
}

void LevelManager::LoadLevel() {
  if (levels.empty()) {
    engine::Log::Error("LevelManager: no level to load");
    return;
  }
  const size_t count = levels.size();
  const size_t index = static_cast<size_t>(levelNumber) % count;
  const std::shared_ptr<Level>& level = levels[index];

  // Loading the waiting level again keeps its patient; a finished one is rebuilt (a list of one
  // level, or the debug menu choosing the same level again).
  if (level == currentLevel && currentFruit && levelState != EState::End && levelState != EState::Refused) {
    OnLevelLoadedEvent.Raise(*currentLevel, levelNumber, isVIPLevelPlaying);
    return;
  }
  if (Fruit* previous = currentFruit.Get()) {
    previous->gameObject.SetActive(false);
    GetWorld().Destroy(previous->gameObject);
    currentFruit.Reset();
  }
  currentLevel = level;
  refusal.clear();
  isLoading = true;
  if (SpawnFruit()) currentFruit->Init(currentLevel->stages);
  isLoading = false;
  isVIPLevelPlaying = currentLevel->isVIP;
  OnLevelLoadedEvent.Raise(*currentLevel, levelNumber, isVIPLevelPlaying);
  if (!refusal.empty()) AnnounceRefusal();
}

bool LevelManager::SpawnFruit() {
  engine::World& world = GetWorld();
  const std::string prefab = "Fruits/" + currentLevel->fruitName;
  if (!world.HasPrefab(prefab)) {
    RefuseLevel(engine::ContentError(currentLevel->file, "fruitName", "no patient template " + prefab).what());
    return false;
  }
  const engine::Vec3 position = spawnPoint ? spawnPoint->Position() : engine::Vec3(0.0f);
  engine::SceneObject& copy = world.Instantiate(prefab, position);
  Fruit* fruit = copy.GetComponent<Fruit>();
  if (!fruit) {
    world.DestroyImmediate(copy);
    RefuseLevel(
        engine::ContentError(currentLevel->file, "fruitName", "the patient template " + prefab + " has no Fruit")
            .what());
    return false;
  }
  // Patient templates are built hidden; one built shown is shown again, now that it stands on the spawn point.
  if (copy.ActiveSelf()) copy.SetActive(false);
  copy.SetActive(true);
  currentFruit = fruit;
  return true;
}

void LevelManager::StartLevel() { OnLevelStartEvent.Raise(); }

void LevelManager::LevelComplete() {
  OnStitchControllerDisable.Raise();
  OnLevelEndCue.Raise();
  // The group is asked for every level up to the last rewarded one, so that the service settles it early.
  const bool noMoreRewards =
      levelNumber > LAST_LEVEL_WITH_REWARDS ||
      (GetAbTestGroup("new_tool_skin") == 0 && levelNumber > LAST_LEVEL_WITH_REWARDS_WITHOUT_NEW_SKINS);
  const std::vector<LevelCompleteReward> rewards = noMoreRewards || !currentLevel
                                                       ? std::vector<LevelCompleteReward>{{EItem::None, 0.0f}}
                                                       : currentLevel->completeRewards;
  OnLevelCompleteEvent.Raise(levelNumber, rewards);
}

void LevelManager::SkipLevel() {
  levelNumber = NextLevelNumber(levelNumber);
  engine::SettingsStore::Instance().SetInt(LAST_PLAYED_LEVEL, levelNumber);
  LoadLevel();
}

void LevelManager::RefuseLevel(const std::string& why) {
  if (!currentLevel || !refusal.empty()) return;
  refusal = why.empty() ? std::string("no reason given") : why;
  engine::Log::Warning("LevelManager: level " + std::to_string(static_cast<long long>(levelNumber) + 1) + " (" +
                       currentLevel->file + ") cannot be played: " + refusal);
  if (!isLoading) AnnounceRefusal();
}

void LevelManager::AnnounceRefusal() {
  const int refused = levelNumber;
  levelState = EState::Refused;
  OnBannerHide.Raise();
  levelNumber = NextLevelNumber(levelNumber);
  engine::SettingsStore::Instance().SetInt(LAST_PLAYED_LEVEL, levelNumber);
  OnLevelRefused.Raise(*currentLevel, refused, refusal);
}

Fruit* LevelManager::GetCurrentFruit() const { return currentFruit.Get(); }

std::string LevelManager::GetLevelIdForAnalytics(int stageNumber) const {
  return std::to_string(static_cast<long long>(levelNumber) * 1000 + stageNumber + 1001);
}

int LevelManager::GetLevelMoney(bool isAfterLevel) const {
  // Before any level is finished there is no previous level; the first one's coins stand in.
  const int i = std::max(isAfterLevel ? levelNumber - 1 : levelNumber, 0);
  if (i < static_cast<int>(levels.size()) && i < static_cast<int>(LevelEarnings.size()))
    return LevelEarnings[static_cast<size_t>(i)];
  return isVIPLevelPlaying ? VIP_LEVEL_MONEY : LEVEL_MONEY;
}

int LevelManager::GetLevelMoney(int levelId) const {
  const int i = std::max(levelId == -1 ? levelNumber : levelId, 0);
  return i < static_cast<int>(LevelEarnings.size()) ? LevelEarnings[static_cast<size_t>(i)] : LevelEarnings.back();
}

void LevelManager::OnLevelLoaded(const Level&, int, bool) {
  levelState = EState::Ready;
  if (engine::SceneObject* jump = fruitJumphandler.Get()) jump->SetActive(false);
  if (engine::SceneObject* stars = levelEndStarParticle.Get()) stars->SetActive(false);
  if (engine::SceneObject* hearts = levelEndHeartParticle.Get()) hearts->SetActive(false);
}

// A level left in the middle of play (the pause panel's way back to the hospital) is over: its
// half operated patient goes, and the level is built anew when it is played again.
void LevelManager::OnMetaGameOpened() {
  if (levelState != EState::Start) return;
  if (Fruit* fruit = currentFruit.Get()) {
    fruit->gameObject.SetActive(false);
    GetWorld().Destroy(fruit->gameObject);
  }
  currentFruit.Reset();
  levelState = EState::None;
  OnStitchControllerDisable.Raise();
  OnBannerHide.Raise();
}

void LevelManager::OnLevelStart() {
  levelState = EState::Start;
  OnBannerShow.Raise();
}

void LevelManager::OnLevelComplete(int, const std::vector<LevelCompleteReward>&) {
  if (levelState == EState::End) return;
  levelNumber = NextLevelNumber(levelNumber);
  {
    // The level and its coins are stored together: a game closed on the win menu keeps both.
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    const engine::SettingsStore::Batch batch(store);
    store.SetInt(LAST_PLAYED_LEVEL, levelNumber);
    MoneyController::KeepLevelReward(GetLevelMoney(true));
  }
  if (engine::SceneObject* stars = levelEndStarParticle.Get()) stars->SetActive(true);
  if (engine::SceneObject* hearts = levelEndHeartParticle.Get()) hearts->SetActive(true);
  if (engine::SceneObject* jump = fruitJumphandler.Get()) jump->SetActive(true);
  if (Fruit* fruit = currentFruit.Get()) OnFruitJump.Raise(fruit->transform);
  levelState = EState::End;
  OnBannerHide.Raise();
}

}  // namespace Orvanta

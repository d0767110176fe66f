/*
 * Builds the row of stage icons for each loaded level from one authored pattern. Bind keeps the
 * first authored icon as that pattern, hands the sprites of all of them to the StageIconLibrary
 * and destroys the rest. On a load the old row is removed, and each stage gets a copy of its
 * kind's template, which FindEntry makes on first need and keeps for later levels. The row is
 * built while the panel's alpha is 0 and becomes visible with the start event.
 */
#include "game/ui/LevelProgressPanel.h"

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelManager.h"
#include "game/ui/ScreenPath.h"
#include "game/ui/StageIconLibrary.h"
#include "game/ui/UiTemplate.h"

namespace Orvanta::UI {

namespace {
constexpr std::string_view AUTHORED_ICON_PREFIX = "StageIndicator";
constexpr const char* ICON_PATHS[] = {"passive/Icon", "active/Icon"};
}  // namespace

void LevelProgressPanel::Bind(engine::SceneObject& screenRoot) {
  levelProgressBar = ScreenPath::Find<engine::Image>(screenRoot, "levelIndicator/levelProgressBar");
  TakeOwnParts();
  // The authored icons show the look: the first is kept hidden as the pattern of every icon, and
  // the stage icons they already carry need not be drawn again.
  std::vector<engine::SceneObject*> authored;
  // The children are gathered into a separate list first, because destroying icons while walking
  // Children() would change the list being walked.
  if (const engine::SceneObject* panel = ScreenPath::Find(screenRoot, "levelIndicator"))
    for (const auto& child : panel->Children())
      if (child->name.starts_with(AUTHORED_ICON_PREFIX)) authored.push_back(child.get());
  StageIconLibrary& icons = GetWorld().Service<StageIconLibrary>();
  // The sprites must be read before the loop below destroys the icons that carry them.
  for (engine::SceneObject* icon : authored)
    for (const char* path : ICON_PATHS)
      if (const engine::Image* image = ScreenPath::Find<engine::Image>(*icon, path)) icons.Add(image->sprite);
  if (!authored.empty()) {
    indicatorLook = authored.front();
    authored.front()->SetActive(false);
    authored.front()->name = "StageIndicatorLook";
  }
  // Starts at 1 because the first icon lives on as the pattern; with no authored icons the loop
  // does not run.
  for (size_t i = 1; i < authored.size(); ++i) GetWorld().DestroyImmediate(*authored[i]);
  Subscribe();
}

// Returns null when there is no authored look. The pointer leads into stageIndicatorsList, so it
// holds only until the next entry is added, which may move the vector's storage.
const StageIndicatorData* LevelProgressPanel::MakeTemplate(EOperationType type) {
  const engine::SceneObject* look = indicatorLook.Get();
  if (!look) return nullptr;
  engine::SceneObject& copy = UiTemplate::Copy(*look, &gameObject);
  copy.name = "Template" + ToString(type);
  copy.SetActive(false);
  // A kind without a sprite in the library keeps the picture copied from the look.
  if (const std::shared_ptr<engine::Sprite> sprite = GetWorld().Service<StageIconLibrary>().Get(type))
    for (const char* path : ICON_PATHS)
      if (engine::Image* icon = ScreenPath::Find<engine::Image>(copy, path)) icon->sprite = sprite;
  stageIndicatorsList.push_back({type, copy});
  return &stageIndicatorsList.back();
}

void LevelProgressPanel::Awake() {
  TakeOwnParts();
  Subscribe();
}

// Called from both Bind and Awake, so it must bear repeating: a group already held is kept, and
// one is added only if the object has none.
void LevelProgressPanel::TakeOwnParts() {
  myTransform = transform;
  if (canvasGroup) return;
  canvasGroup = gameObject.GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject.AddComponent<engine::CanvasGroup>();
}

void LevelProgressPanel::Subscribe() {
  if (isSubscribed) return;
  isSubscribed = true;
  LevelManager::OnLevelLoadedEvent.Add(this, &LevelProgressPanel::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Add(this, &LevelProgressPanel::OnLevelStart);
}

void LevelProgressPanel::OnDestroy() {
  if (!isSubscribed) return;
  isSubscribed = false;
  LevelManager::OnLevelLoadedEvent.Remove(this, &LevelProgressPanel::OnLevelLoaded);
  LevelManager::OnLevelStartEvent.Remove(this, &LevelProgressPanel::OnLevelStart);
}

void LevelProgressPanel::OnLevelStart() {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
}

void LevelProgressPanel::OnLevelLoaded(const Level& levelData, int, bool) {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
  for (const engine::Ref<engine::SceneObject>& indicator : indicators) {
    if (engine::SceneObject* icon = indicator.Get()) {
      // Destruction waits for the end of the frame, so the old icon is hidden at once to keep it
      // from showing together with the new row.
      icon->SetActive(false);
      icon->name += " (gone)";  // its successor takes the name while it waits for the end of the frame
      GetWorld().Destroy(*icon);
    }
  }
  indicators.clear();

  const std::vector<EOperationType>& stages = levelData.stages;
  if (stages.empty()) return;
  // One stage has no gap for a bar to span, so the bar is hidden and the icon sits in the centre.
  // PlaceStages switches the bar on again for a longer level.
  if (stages.size() < 2) {
    if (engine::Image* bar = levelProgressBar.Get()) bar->gameObject.SetActive(false);
    if (StageIndicator* icon = CreateIndicator(stages[0], 0, StageIndicator::EState::Active)) {
      if (auto* rect = icon->gameObject.GetComponent<engine::RectTransform>())
        rect->anchoredPosition = engine::Vec2(0.0f);
    }
    return;
  }
  if (stages.size() % 2 == 0) PlaceEvenStages(stages);
  else PlaceOddStages(stages);
}

void LevelProgressPanel::PlaceEvenStages(const std::vector<EOperationType>& stages) { PlaceStages(stages); }

void LevelProgressPanel::PlaceOddStages(const std::vector<EOperationType>& stages) { PlaceStages(stages); }

void LevelProgressPanel::PlaceStages(const std::vector<EOperationType>& stages) {
  // Looking up the first stage also makes its entry if needed, so the list has a front to measure.
  // If that fails, no row is laid out.
  if (!FindEntry(stages.front()) || stageIndicatorsList.empty()) return;
  const engine::SceneObject* first = stageIndicatorsList.front().indicatorPrefab.Get();
  const engine::RectTransform* firstRect = first ? first->GetComponent<engine::RectTransform>() : nullptr;
  // The width comes from the first entry ever listed, whatever kind this level begins with, so
  // spacing stays the same between levels. A width of 90 gives 60; without a rect it is 0 and the
  // icons coincide.
  const float spacing = (firstRect ? firstRect->Size().x : 0.0f) * 2.0f / 3.0f;
  const int n = static_cast<int>(stages.size());
  for (int i = 0; i < n; ++i) {
    const StageIndicator::EState state = i == 0 ? StageIndicator::EState::Active : StageIndicator::EState::Passive;
    if (StageIndicator* icon = CreateIndicator(stages[static_cast<size_t>(i)], i, state))
      if (auto* rect = icon->gameObject.GetComponent<engine::RectTransform>())
        rect->anchoredPosition = engine::Vec2(spacing * static_cast<float>(2 * i + 1 - n), 0.0f);
  }
  if (engine::Image* bar = levelProgressBar.Get()) {
    if (auto* rect = bar->gameObject.GetComponent<engine::RectTransform>())
      rect->SetSizeWithCurrentAnchors(engine::EAxis::Horizontal, spacing * 2.0f * static_cast<float>(n - 1));
    if (!bar->gameObject.ActiveSelf()) bar->gameObject.SetActive(true);
  }
}

// Can add to stageIndicatorsList, so do not call it while looping over that list or holding an
// entry from an earlier call.
const StageIndicatorData* LevelProgressPanel::FindEntry(EOperationType type) {
  for (const StageIndicatorData& entry : stageIndicatorsList)
    if (entry.operationType == type) return &entry;
  // Each kind's icon is made the first time a level needs it.
  return MakeTemplate(type);
}

// A null result leaves a gap in the row, since PlaceStages works out positions from the stage
// index and not from the icons made.
StageIndicator* LevelProgressPanel::CreateIndicator(EOperationType type, int stageIndex, StageIndicator::EState state) {
  const StageIndicatorData* entry = FindEntry(type);
  const engine::SceneObject* prefab = entry ? entry->indicatorPrefab.Get() : nullptr;
  if (!prefab) return nullptr;  // a stage kind without an icon is left out of the row
  engine::SceneObject& copy = UiTemplate::Copy(*prefab, myTransform ? &myTransform->Owner() : &gameObject);
  copy.name = "StageIndicator" + std::to_string(stageIndex);
  // Templates are kept inactive, so the copy has to be switched on. It is then recorded in
  // indicators, which is how the next load finds it for removal.
  copy.SetActive(true);
  indicators.push_back(copy);
  StageIndicator& indicator = copy.AddComponent<StageIndicator>();
  indicator.Bind(copy);
  indicator.Init(type, state, stageIndex);
  return &indicator;
}

}  // namespace Orvanta::UI

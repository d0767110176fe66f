/*
 * Fills the progress bar by counting finished operations against the number of gaps between the
 * level's stages. A level load resets the count and sets the divisor, and each completed operation
 * then moves the fill one step.
 */
#include "game/ui/LevelProgressBar.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/level/LevelManager.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

void LevelProgressBar::Bind(engine::SceneObject& screenRoot) {
  background = ScreenPath::Find<engine::Image>(screenRoot, "levelIndicator/levelProgressBar/background");
  fill = ScreenPath::Find<engine::Image>(screenRoot, "levelIndicator/levelProgressBar/fill");
  Subscribe();
}

void LevelProgressBar::Awake() { Subscribe(); }

// Reached from both Bind and Awake; a second registration would count each operation twice.
void LevelProgressBar::Subscribe() {
  if (isSubscribed) return;
  isSubscribed = true;
  LevelManager::OnLevelLoadedEvent.Add(this, &LevelProgressBar::OnLevelLoaded);
  LevelManager::OnOperationComplete.Add(this, &LevelProgressBar::OnOperationStateComplete);
}

void LevelProgressBar::OnDestroy() {
  if (!isSubscribed) return;
  isSubscribed = false;
  LevelManager::OnLevelLoadedEvent.Remove(this, &LevelProgressBar::OnLevelLoaded);
  LevelManager::OnOperationComplete.Remove(this, &LevelProgressBar::OnOperationStateComplete);
}

void LevelProgressBar::OnLevelLoaded(const Level& levelData, int, bool) {
  if (engine::Image* bar = fill.Get()) bar->fillAmount = 0.0f;
  completedStageNumber = 0;
  // Four stages give 3, so the fill goes 1/3, 2/3, 1. The cast comes before the subtraction, so an
  // empty list gives -1 instead of wrapping round.
  levelStageNumber = static_cast<int>(levelData.stages.size()) - 1;
}

void LevelProgressBar::OnOperationStateComplete(EOperationType) {
  ++completedStageNumber;
  engine::Image* bar = fill.Get();
  if (!bar) return;
  // A level of one stage has no bar to fill: it counts as full rather than dividing by zero.
  const float progress =
      levelStageNumber > 0 ? static_cast<float>(completedStageNumber) / static_cast<float>(levelStageNumber) : 1.0f;
  // The last stage of four would give 4/3, which the clamp holds at 1.
  bar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace Orvanta::UI

/*
 * Keeps one hint layer and switches it with the game's state. The listeners are tied to Awake and
 * OnDestroy, not to the active flag, because OnLevelLoaded has to bring back an object that
 * OnMetaGameLoaded switched off.
 */
#include "game/ui/TutorialMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/level/LevelManager.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

void TutorialMenu::Bind(engine::SceneObject& screenRoot) {
  dragControlTut = ScreenPath::Find(screenRoot, "dragControlTut");
  HideDragTutorial();
}

void TutorialMenu::Awake() {
  // A second copy destroys itself before subscribing, so its isSubscribed stays false and its
  // OnDestroy leaves the first one's instance in place.
  if (instance && instance.Get() != this) {
    GetWorld().Destroy(gameObject);
    return;
  }
  instance = this;
  isSubscribed = true;
  LevelManager::OnMetaGameLoaded.Add(this, &TutorialMenu::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Add(this, &TutorialMenu::OnLevelLoaded);
}

void TutorialMenu::OnDestroy() {
  if (isSubscribed) {
    isSubscribed = false;
    LevelManager::OnMetaGameLoaded.Remove(this, &TutorialMenu::OnMetaGameLoaded);
    LevelManager::OnLevelLoadedEvent.Remove(this, &TutorialMenu::OnLevelLoaded);
  }
  if (instance.Get() == this) instance.Reset();
}

void TutorialMenu::OnMetaGameLoaded() { gameObject.SetActive(false); }

void TutorialMenu::OnLevelLoaded(const Level&, int, bool) {
  HideDragTutorial();
  gameObject.SetActive(true);
}

void TutorialMenu::ShowDragTutorial() {
  const LevelManager* manager = LevelManager::instance.Get();
  // Level indices up to 10 pass and 11 is the first refused; without a manager no hint shows.
  if (!manager || manager->GetLevelId() > LAST_LEVEL_WITH_HINTS) return;
  if (engine::SceneObject* hint = dragControlTut.Get()) hint->SetActive(true);
}

void TutorialMenu::HideDragTutorial() {
  if (engine::SceneObject* hint = dragControlTut.Get()) hint->SetActive(false);
}

}  // namespace Orvanta::UI

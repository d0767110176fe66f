/*
 * Covers the screen and tweens it clear again each time a level or the hospital has loaded. Both
 * event handlers lead to Flash, which keeps a single tween handle, so flashes never overlap.
 */
#include "game/level/SceneChangeFade.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TransitionEffect.h"
#include "game/level/LevelManager.h"

namespace Orvanta {

void SceneChangeFade::Awake() {
  fadeImage = gameObject.GetComponent<engine::TransitionEffect>();
  LevelManager::OnLevelLoadedEvent.Add(this, &SceneChangeFade::OnLevelLoaded);
  LevelManager::OnMetaGameLoaded.Add(this, &SceneChangeFade::OnMetaGameLoaded);
}

void SceneChangeFade::OnDestroy() {
  LevelManager::OnLevelLoadedEvent.Remove(this, &SceneChangeFade::OnLevelLoaded);
  LevelManager::OnMetaGameLoaded.Remove(this, &SceneChangeFade::OnMetaGameLoaded);
}

void SceneChangeFade::OnMetaGameLoaded() { Flash(); }

void SceneChangeFade::OnLevelLoaded(const Level&, int, bool) { Flash(); }

void SceneChangeFade::Flash() {
  engine::TransitionEffect* effect = fadeImage.Get();
  if (!effect) return;
  // A switch during a flash starts it over from covered.
  fade.Kill();
  // Set before the tween is made, since its getter reads this value: a flash cut off at 0.4 runs
  // from 1 to 0 again.
  effect->factor = 1.0f;
  // Captured by value, because the callbacks run after this function has returned.
  const engine::Ref<engine::TransitionEffect> target = effect;
  fade = engine::TweenTo<float>(
      engine::TweenTarget(*effect), [target] { return target->factor; }, [target](float f) { target->factor = f; },
      0.0f, FADE_DURATION);
}

}  // namespace Orvanta

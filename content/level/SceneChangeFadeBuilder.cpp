/*
 * Builds a canvas with a single fade effect stretched across it and registers that pair as a
 * prefab. The canvas carries the sorting order, while the child carries the effect and the
 * SceneChangeFade component, which is added once the effect is set up.
 */
#include "content/level/SceneChangeFadeBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TransitionEffect.h"
#include "game/level/SceneChangeFade.h"

namespace content {

namespace {
const engine::Color FLASH(1.0f, 0.97f, 0.93f, 1.0f);
}

engine::SceneObject& SceneChangeFadeBuilder::Build(engine::World& world) {
  engine::SceneObject& root = world.CreateObject("SceneChangeFadeCanvas");
  root.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = SORTING_ORDER;

  engine::SceneObject& fade = world.CreateObject("SceneChangeFade", &root);
  // Spans 0 to 1 of the canvas on both axes with no margin, so the flash fits whatever the
  // screen's size.
  fade.AddComponent<engine::RectTransform>().Place(engine::Vec2(0.0f), engine::Vec2(1.0f), engine::Vec2(0.5f),
                                                   engine::Vec2(0.0f), engine::Vec2(0.0f));
  engine::TransitionEffect& effect = fade.AddComponent<engine::TransitionEffect>();
  effect.color = FLASH;
  effect.mode = engine::ETransitionMode::Fade;
  effect.factor = 0.0f;
  // Only a flash: what lies beneath is already the new screen, and a tap on it should land.
  effect.raycastTarget = false;
  fade.AddComponent<Orvanta::SceneChangeFade>();
  return root;
}

void SceneChangeFadeBuilder::Register(engine::World& world) {
  world.RegisterPrefab(PREFAB, [](engine::World& w) -> engine::SceneObject& { return Build(w); });
}

}  // namespace content

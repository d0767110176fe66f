#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/Level.h"

namespace engine {
class TransitionEffect;
}

namespace Orvanta {

// A full-screen flash whenever the game switches between the hospital and a level: the screen
// is covered at once and clears over half a second.
class SceneChangeFade : public engine::Component {
 public:
  static constexpr float FADE_DURATION = 0.5f;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Flash();
  void OnMetaGameLoaded();
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);

  engine::Ref<engine::TransitionEffect> fadeImage;
  engine::TweenHandle fade;
};

}  // namespace Orvanta

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/Level.h"
#include "game/vocabulary/EOperationType.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace Orvanta::UI {

// The bar behind the stage icons: it fills stage by stage, reaching the next icon as each stage
// ends. Add it on "levelIndicator/levelProgressBar" of the built "ingame_menu" screen and bind it
// to the screen's root.
class LevelProgressBar : public engine::Component {
 public:
  engine::Ref<engine::Image> background;  // authored; not changed here
  engine::Ref<engine::Image> fill;

  void Bind(engine::SceneObject& screenRoot);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelLoaded(const Level& levelData, int levelNumber, bool isVIP);
  void OnOperationStateComplete(EOperationType type);
  void Subscribe();

  int levelStageNumber = 0;  // stages of the level minus one
  int completedStageNumber = 0;
  bool isSubscribed = false;
};

}  // namespace Orvanta::UI

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/Level.h"

namespace engine {
class SceneObject;
}

namespace Orvanta::UI {

// The in-level hint layer: hidden in the hospital, shown with its drag hint hidden whenever a level
// loads. Operations show the drag hint while they wait for the player's first drag, during the
// first eleven levels only.
//
// Add it on the root of the built "tutorial" screen and bind it to that root.
class TutorialMenu : public engine::Component {
 public:
  static constexpr int LAST_LEVEL_WITH_HINTS = 10;  // level index

  static inline engine::Ref<TutorialMenu> instance;

  engine::Ref<engine::SceneObject> dragControlTut;

  void Bind(engine::SceneObject& screenRoot);

  void ShowDragTutorial();
  void HideDragTutorial();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnMetaGameLoaded();
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);

  bool isSubscribed = false;
};

}  // namespace Orvanta::UI

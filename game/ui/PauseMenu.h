#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace Orvanta::UI {

// The pause over a stage. Escape or the back key while a stage is played (or the app sent to the
// background in the middle of one) stops game time and shows the panel: RESUME (or Escape again)
// goes on where the stage stood, HOSPITAL leaves the level the way the in-game menu's home button
// does, the level's progress kept as that way keeps it. Outside a stage, and under an ad, the keys
// are left to whoever else answers them.
//
// Add it on the root of the built "pause_menu" screen and bind it to that root.
class PauseMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> pausePanel;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Button> hospitalButton;

  void Bind(engine::SceneObject& screenRoot);

  bool IsPaused() const;
  void Pause();
  void Resume();
  void BackToHospital();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool IsInStage() const;
  bool IsAdShowing() const;
  void OnBackgroundChanged(bool inBackground);
  void ReturnToolsToTheTray();
  void ConnectButtons();
  void DisconnectButtons();

  void OnMetaGameLoaded();

  bool paused_ = false;
  bool subscribed_ = false;
};

}  // namespace Orvanta::UI

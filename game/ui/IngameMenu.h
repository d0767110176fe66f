#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/Level.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace Orvanta {
class LevelManager;
}

// The overlay over the operating table while a loaded level waits to be started: the level number,
// a start button and a button back to the hospital; for a VIP customer a panel with the bonus
// coins, a start through a rewarded ad and, 2 seconds later, a skip. The buttons go once the level
// starts; the menu hides when the level completes or the hospital opens. A level that cannot be
// played is refused: the menu shows why in plain words with a button back to the hospital.
//
// Add it on the root of the built "ingame_menu" screen and bind it to that root.
class IngameMenu : public engine::Component {
 public:
  static constexpr float SKIP_BUTTON_DELAY = 2.0f;
  static constexpr float NOTICE_FADE_SECONDS = 0.5f;  // in, hold and out alike
  static constexpr float BACK_BUTTON_HIDDEN_X = -400.0f;
  static constexpr float BACK_BUTTON_SHOWN_X = -9.5f;
  static constexpr float BACK_BUTTON_SLIDE_SECONDS = 1.0f;

  engine::Ref<engine::SceneObject> vipMenu;
  engine::Ref<engine::SceneObject> normalMenu;
  engine::Ref<engine::SceneObject> levelIndicator;
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> adVipButton;
  engine::Ref<engine::Button> skipVipButton;
  engine::Ref<engine::Button> backToMetaGameButton;
  engine::Ref<engine::Text> levelNumberText;
  engine::Ref<engine::Text> vipBonusRewardValueText;
  engine::Ref<engine::Text> adNotAvailable;  // shown when no rewarded ad is ready
  engine::Ref<engine::SceneObject> refusedPanel;  // the notice of a level that cannot be played
  engine::Ref<engine::Button> refusedBackButton;

  // Takes the elements by their names and connects the buttons; the menu stays hidden until a
  // level loads.
  void Bind(engine::SceneObject& screenRoot);

  bool IsVIPLevel() const { return isVIPLevel; }
  // The home button's way back to the hospital (the pause panel leaves a stage by it too).
  void BackToMetaGame();

  void Awake() override;
  void OnDestroy() override;

 private:
  void StartLevel();
  void WatchRewardedForVIP();
  void SkipVipCustomer();
  void TryToReward(bool isRewarded);
  engine::Routine ShowSkipVipButton();

  void OnMetaGameLoaded();
  void OnLevelLoaded(const Orvanta::Level& level, int levelNumber, bool isVIP);
  void OnLevelStarted();
  void OnLevelComplete(int levelNumber, const std::vector<Orvanta::LevelCompleteReward>& completeRewards);
  void OnLevelRefused(const Orvanta::Level& level, int levelNumber, const std::string& why);

  void Subscribe();
  void ConnectButtons();
  void DisconnectButtons();
  void HideStartButtons();  // skip, ad and start
  void StopSkipButtonRoutine();
  void ShowNotice();
  void StopNotice();
  void SlideInBackButton();
  Orvanta::LevelManager* Manager();
  std::string LevelIdForAnalytics();

  bool isVIPLevel = false;
  engine::RoutineHandle skipButtonCoroutine;
  engine::Ref<Orvanta::LevelManager> _levelManager;
  engine::SequenceHandle fade;
  engine::TweenHandle fadeIn;
  engine::TweenHandle fadeOut;
  bool _isSubscribed = false;
};

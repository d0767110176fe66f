#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/Level.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Text;
}

namespace Orvanta::UI {

// The coin balance on screen: shown in the hospital, on VIP menus and at the end of a level, and
// counting up to every new balance. The count waits while a full-screen ad covers the screen and
// runs once it closes, so the player sees the coins come in.
class UserCoinPanel : public engine::Component {
 public:
  static constexpr float COUNT_SECONDS = 0.5f;

  engine::Ref<engine::Text> _coinText;

  // Whole coins in groups of three digits joined by dots: 1976 shows as "1.976", 950 as "950".
  static std::string Format(int coins);

  void Start() override;
  void OnDestroy() override;

 private:
  void OnMoneyUpdated(int money);
  void Show();
  void Hide();
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);
  void OnLevelComplete(int levelNumber, const std::vector<LevelCompleteReward>& rewards);
  void ShowValue(float value);
  void StartCount();
  void OnAdShown();
  void OnAdClosed();

  engine::TweenHandle _moneyTween;
  float shownValue = 0.0f;
  float targetValue = 0.0f;
  bool isCountWaiting = false;  // a new balance came, or a count was cut, while an ad was up
  bool subscribed = false;
};

}  // namespace Orvanta::UI

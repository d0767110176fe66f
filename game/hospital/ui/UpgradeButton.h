#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/hospital/UpgradeType.h"
#include "game/vocabulary/AudioType.h"

namespace engine {
class Button;
class SceneObject;
class Text;
struct Sprite;
}  // namespace engine

namespace Orvanta::Hospital::UI {

// The hospital's button for one upgrade kind: the next level and its price, bought with coins;
// when the player cannot pay, the offer of the upgrade for a rewarded ad (every kind in group B of
// "free_upgrade", only the kind just bought with coins in group A); "MAX LVL" once the last piece
// is in. While a bought piece comes in, every button slides out of reach and ignores taps.
class UpgradeButton : public engine::Component {
 public:
  enum class ELook { Affordable, Unaffordable, Free, Max };

  static constexpr float SLIDE_DISTANCE = 700.0f;  // canvas units down while a piece comes in
  static constexpr float SLIDE_SECONDS = 0.3f;
  static constexpr const char* FREE_UPGRADE_TEST = "free_upgrade";
  static constexpr const char* MAX_TEXT = "MAX LVL";

  // The kind last bought with coins; None otherwise. Shared by every upgrade button.
  static inline UpgradeType LastUpgradeType = UpgradeType::None;

  UpgradeType _upgradeType = UpgradeType::None;
  engine::Ref<engine::Text> _levelText;  // "LVL \n" and the level the button would buy
  engine::Ref<engine::Text> _priceText;  // the price, or "MAX LVL"
  engine::Ref<engine::SceneObject> _coinPanel;
  engine::Ref<engine::SceneObject> _freePanel;
  std::shared_ptr<engine::Sprite> _activeSprite;
  std::shared_ptr<engine::Sprite> _disableSprite;
  engine::Ref<engine::SceneObject> _upgradeTutorial;  // the hint over an upgrade the player can afford

  ELook Look() const { return _look; }
  int LevelId() const { return _levelId; }
  bool IsRewarded() const { return _isRewarded; }

  void UpdateButtonUI();
  void DisableButton();
  void OnUpgradeButtonClick();
  // "station", "decor", "furniture"; "none" for None.
  std::string GetNameForType() const;
  void SendUpgradeEventToAnalytics(bool isRewarded) const;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnMoneyUpdate(int currentMoney);
  void OnUpgradeAnimStart();
  void OnUpgradeAnimComplete();
  void OnRewarded(bool rewarded);
  void BuyWithCoins();
  void SlideTo(engine::Vec2 position);
  void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);
  static void SetShown(engine::SceneObject* object, bool shown);
  static void PlayCue(AudioType cue);
  void PlayDeactiveCue();

  engine::Ref<engine::Button> _button;
  int _levelId = 0;
  bool _isRewarded = false;
  ELook _look = ELook::Affordable;
  engine::Vec2 _homePosition{0.0f};
  bool _subscribed = false;
};

}  // namespace Orvanta::Hospital::UI

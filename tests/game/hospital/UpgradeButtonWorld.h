/*
 * Extends the hospital world with three upgrade buttons, the not-enough-coins notice and an
 * offline ad service, so that tests can tap, pay and watch ads without a real screen or network.
 * SetUp installs the ads and clears the cached money and ad state; BuildWithButtons then sets the
 * balance, builds the scene and runs one frame. The other helpers look up what that call created,
 * so it has to come before them. The raw pointers refer to objects of the current world and are of
 * use only until TearDown.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/hospital/ui/NotEnoughCoinPanel.h"
#include "game/hospital/ui/UpgradeButton.h"
#include "game/level/MoneyController.h"
#include "tests/game/hospital/HospitalWorld.h"

// The hospital world with an upgrade button for each kind along the bottom of the screen (station
// at x 200, decor at 540, furniture at 880, all at y 200) and the not-enough-coins notice.
class UpgradeButtonWorld : public HospitalWorld {
 protected:
  using UpgradeButton = Orvanta::Hospital::UI::UpgradeButton;
  using ELook = UpgradeButton::ELook;

  // The buttons' resting height, and below it the notice's; tests measure slides and rises from
  // these values.
  static constexpr float BUTTON_Y = 200.0f;
  static constexpr float NOTICE_Y = 500.0f;

  static constexpr float AD_SECONDS = 1.0f;  // a rewarded ad pays once watched this long

  // The base SetUp comes first because the ad service is fetched from the world. The ads are set
  // to be ready without a delay, so a test need not run extra frames before a free offer can be
  // taken.
  void SetUp() override {
    HospitalWorld::SetUp();
    Orvanta::MoneyController::ResetCache();
    AdManager::Reset();
    ads = &world->Service<engine::OfflineAds>();
    ads->settings.readyDelaySeconds = 0.0f;
    ads->settings.fill = 1.0f;
    ads->settings.rewardedSeconds = AD_SECONDS;
    ads->settings.pauseGame = false;
    engine::Publisher::SetAds(ads);
  }
  // The publisher lets go of the ad service before the base class takes the world down, or it
  // would be left with a dangling pointer. LastUpgradeType is static, so a kind bought in one test
  // would otherwise make a button Free in the next.
  void TearDown() override {
    engine::Publisher::SetAds(nullptr);
    AdManager::Reset();
    Orvanta::MoneyController::ResetCache();
    UpgradeButton::LastUpgradeType = UpgradeType::None;
    HospitalWorld::TearDown();
  }

  // The hospital with the buttons, the balance set before anything wakes, and the first frame run.
  void BuildWithButtons(int coins, const std::vector<Piece>& pieces = DefaultPieces()) {
    Orvanta::MoneyController::SetCoins(coins);
    // The callback adds the buttons and the notice while the hospital is being built, so they are
    // already there when the first frame runs.
    BuildHospital(pieces, [this](engine::SceneObject& hospitalRoot) {
      engine::SceneObject& canvasObject = *hospitalRoot.FindChild("HospitalCanvas");
      const std::map<UpgradeType, float> places = {
          {UpgradeType::Station, 200.0f}, {UpgradeType::Decor, 540.0f}, {UpgradeType::Furniture, 880.0f}};
      for (const auto& [kind, x] : places)
        buttons[kind] = &MakeUpgradeButton(canvasObject, kind, engine::Vec2(x, BUTTON_Y));
      MakeNotice(canvasObject);
    });
    Step();
  }

  // Throws std::out_of_range for a kind whose button has not been built.
  UpgradeButton& ButtonOf(UpgradeType kind) { return *buttons.at(kind); }
  void TapButton(UpgradeType kind) { TapAt(engine::Vec2(Centre(kind).x, Centre(kind).y)); }
  // The buttons are anchored at the lower left corner with a centred pivot, so the anchored
  // position is also the point to tap. It is read live and follows the button while it slides.
  engine::Vec2 Centre(UpgradeType kind) {
    return ButtonOf(kind).gameObject.GetComponent<engine::RectTransform>()->anchoredPosition;
  }
  // An unset reference counts as not visible. Only the object's own flag is read, not those of its
  // parents.
  bool Visible(const engine::Ref<engine::SceneObject>& object) const { return object && object->ActiveSelf(); }
  const engine::Sprite* SpriteOf(UpgradeType kind) {
    return ButtonOf(kind).gameObject.GetComponent<engine::Image>()->sprite.get();
  }
  int Coins() const { return Orvanta::MoneyController::GetCoins(); }
  // The ad's close (or skip) button.
  void CloseAd() {
    // The middle of two opposite corners is the centre of the button: (0, 0) and (100, 40) give
    // (50, 20). An ad has to be showing, as its overlay is used unchecked.
    const auto corners =
        ads->Overlay()->CloseButton()->gameObject.GetComponent<engine::RectTransform>()->GetWorldCorners();
    TapAt((corners[0] + corners[2]) * 0.5f);
  }

  engine::OfflineAds* ads = nullptr;

  std::map<UpgradeType, UpgradeButton*> buttons;
  // Two separate empty sprites; tests tell the looks apart by comparing the pointers, not the
  // contents.
  std::shared_ptr<engine::Sprite> active = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> disabled = std::make_shared<engine::Sprite>();
  engine::Text* noticeText = nullptr;
  engine::RectTransform* noticeRect = nullptr;

 private:
  engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = world->CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>();
    return object;
  }

  // A button as the hospital screen lays it out: level text, the coin panel with its coin and
  // price, the free panel and the hint.
  UpgradeButton& MakeUpgradeButton(engine::SceneObject& parent, UpgradeType kind, engine::Vec2 centre) {
    engine::SceneObject& object = world->CreateObject(Orvanta::Hospital::ToString(kind) + "UpgradeButton", &parent);
    object.AddComponent<engine::RectTransform>().Place(engine::Vec2(0.0f), engine::Vec2(0.0f), engine::Vec2(0.5f),
                                                       centre, engine::Vec2(300.0f, 160.0f));
    object.AddComponent<engine::Image>();
    object.AddComponent<engine::Button>();
    auto& button = object.AddComponent<UpgradeButton>();
    button._upgradeType = kind;
    button._activeSprite = active;
    button._disableSprite = disabled;
    button._levelText = Child(object, "_levelText").AddComponent<engine::Text>();
    engine::SceneObject& coinPanel = Child(object, "_coinPanel");
    // The coin is no target for taps, so it cannot take one meant for the button under it.
    Child(coinPanel, "Coin").AddComponent<engine::Image>().raycastTarget = false;
    engine::SceneObject& price = Child(coinPanel, "_priceText");
    price.GetComponent<engine::RectTransform>()->anchorMin = engine::Vec2(0.0f);
    price.GetComponent<engine::RectTransform>()->anchorMax = engine::Vec2(0.0f);
    // A starting place clearly off centre, so a test can see the text move when the button reaches
    // its last level.
    price.GetComponent<engine::RectTransform>()->anchoredPosition = engine::Vec2(170.0f, 38.0f);
    button._priceText = price.AddComponent<engine::Text>();
    button._coinPanel = coinPanel;
    button._freePanel = Child(object, "_freePanel");
    button._upgradeTutorial = Child(object, "_upgradeTutorial");
    return button;
  }

  // The notice starts fully transparent in both text and outline, so any opacity a test sees comes
  // from a refused purchase. It is no target for taps either.
  void MakeNotice(engine::SceneObject& parent) {
    engine::SceneObject& object = world->CreateObject("NotEnoughCoinPanel", &parent);
    noticeRect = &object.AddComponent<engine::RectTransform>();
    noticeRect->anchoredPosition = engine::Vec2(0.0f, NOTICE_Y);
    noticeText = &object.AddComponent<engine::Text>();
    noticeText->color.a = 0.0f;
    noticeText->raycastTarget = false;
    object.AddComponent<engine::Outline>().effectColor.a = 0.0f;
    object.AddComponent<Orvanta::Hospital::UI::NotEnoughCoinPanel>();
  }
};

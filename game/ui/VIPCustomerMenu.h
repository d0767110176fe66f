#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace Orvanta::UI {

// The animated header of the VIP customer panel: each time the panel shows, the header drops in
// from above the screen.
//
// Add it on "vipMenu" of the built "ingame_menu" screen and bind it to the screen's root.
class VIPCustomerMenu : public engine::Component {
 public:
  static constexpr float HEADER_SLIDE_SECONDS = 1.0f;
  static constexpr float HEADER_START_Y = 2000.0f;
  static constexpr float HEADER_REST_Y = 860.0f;

  engine::Ref<engine::RectTransform> header;
  engine::Ref<engine::Graphic> headerTransitionEffect;  // its alpha is the effect's factor, 1 fully shown

  void Bind(engine::SceneObject& screenRoot);

  void OnEnable() override;
};

}  // namespace Orvanta::UI

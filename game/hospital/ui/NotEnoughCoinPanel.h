#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class Outline;
class RectTransform;
class Text;
}  // namespace engine

namespace Orvanta::Hospital::UI {

// The floating "not enough coins" notice of the hospital: shown by a tap on an upgrade the player
// cannot pay, it rises and fades; a second tap starts it again from the beginning.
class NotEnoughCoinPanel : public engine::Component {
 public:
  static constexpr float START_DELAY = 0.1f;
  static constexpr float FADE_DELAY = 0.3f;
  static constexpr float FADE_SECONDS = 1.5f;
  static constexpr float RISE = 120.0f;
  static constexpr float RISE_SECONDS = 2.0f;

  static inline engine::Ref<NotEnoughCoinPanel> Instance;

  void Show();
  bool IsShowing() const { return _animation.IsActive(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetOpacity(float alpha);

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Outline> _outline;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::SequenceHandle _animation;
  engine::Vec2 _initialPosition{0.0f};
};

}  // namespace Orvanta::Hospital::UI

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace content {

// Where a screen element rests on an upright screen and where on a screen on its side (wider than
// tall, in canvas units): a column of buttons below the patient in portrait can stand beside it in
// landscape. The element takes the place of the current shape when it wakes and whenever the
// window turns.
class AspectPlacement : public engine::Component {
 public:
  struct Place {
    engine::Vec2 anchorMin{0.5f};
    engine::Vec2 anchorMax{0.5f};
    engine::Vec2 pivot{0.5f};
    engine::Vec2 position{0.0f};
    engine::Vec2 size{100.0f};
  };

  Place portrait;
  Place landscape;

  bool IsLandscape() const { return landscape_; }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool ScreenIsLandscape() const;
  void Apply(bool isLandscape);

  engine::Ref<engine::RectTransform> rect_;
  bool landscape_ = false;
  bool applied_ = false;
};

}  // namespace content

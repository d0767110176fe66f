/*
 * Replays the VIP header's entrance on every enable: effect at full strength, then a slide from a
 * height of 2000 down to its resting place at 860.
 */
#include "game/ui/VIPCustomerMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

void VIPCustomerMenu::Bind(engine::SceneObject& screenRoot) {
  header = ScreenPath::Find<engine::RectTransform>(screenRoot, "vipMenu/headerArea/header");
  headerTransitionEffect = ScreenPath::Find<engine::Graphic>(screenRoot, "vipMenu/headerArea/header");
}

void VIPCustomerMenu::OnEnable() {
  if (engine::Graphic* effect = headerTransitionEffect.Get()) effect->color.a = 1.0f;
  engine::RectTransform* rect = header.Get();
  if (!rect) return;
  // A slide left over from an earlier showing would move the same rect, so it is stopped first.
  engine::KillTweensOf(*rect);
  engine::DoAnchorPos(*rect, engine::Vec2(0.0f, HEADER_REST_Y), HEADER_SLIDE_SECONDS)
      .From(engine::Vec2(0.0f, HEADER_START_Y));
}

}  // namespace Orvanta::UI

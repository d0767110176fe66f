/*
 * Fills in the win menu's tool card from the first of the rewards that WinMenu stored. OnEnable
 * decides whether there is a tool to show, switches the card's children accordingly and hands the
 * reward to ShowReward, which sets icon, texts and bar. The rewards must be stored before this
 * component is enabled, since nothing here refreshes it later.
 */
#include "game/ui/ToolUnlockProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/ScreenPath.h"
#include "game/ui/WinMenu.h"

namespace Orvanta::UI {

namespace {

constexpr float FULL = 100.0f;

void ShowIcon(engine::SceneObject* icons, EItem item) {
  if (!icons) return;
  for (const auto& icon : icons->Children()) icon->SetActive(icon->name == ToString(item));
}

}  // namespace

// The value is clamped, then rounded down, so 99.9 reads "99%" and the full figure appears only at
// 100; 130 also reads "100%".
std::string ToolUnlockProgress::Percent(float openPercent) {
  return std::to_string(static_cast<int>(std::floor(std::clamp(openPercent, 0.0f, FULL)))) + "%";
}

void ToolUnlockProgress::Bind(engine::SceneObject& screenRoot) {
  winMenu = ScreenPath::Find<WinMenu>(screenRoot, "WinMenu");
  fill = ScreenPath::Find<engine::Image>(screenRoot, "WinMenu/toolProgress/Card/bar/fill");
  percentText = ScreenPath::Find<engine::Text>(screenRoot, "WinMenu/toolProgress/Card/percentText");
  icons = ScreenPath::Find(screenRoot, "WinMenu/toolProgress/Card/icons");
  caption = ScreenPath::Find<engine::Text>(screenRoot, "WinMenu/toolProgress/Card/Caption");
}

void ToolUnlockProgress::OnEnable() {
  const WinMenu* menu = winMenu.Get();
  const std::vector<LevelCompleteReward>* rewards = menu ? &menu->LevelCompleteRewards() : nullptr;
  const bool hasTool = rewards && !rewards->empty() && rewards->front().levelEndItem != EItem::None;
  // The bar lives in the menu's layout: hidden, it keeps its place empty.
  for (const auto& child : gameObject.Children()) child->SetActive(hasTool);
  if (hasTool) ShowReward(rewards->front());
}

// A fill still waiting or running stops here, and the next OnEnable starts a new one.
void ToolUnlockProgress::OnDisable() { _fillTween.Kill(); }

void ToolUnlockProgress::ShowReward(const LevelCompleteReward& reward) {
  ShowIcon(icons.Get(), reward.levelEndItem);
  if (engine::Text* text = percentText.Get()) text->text = Percent(reward.openPercent);
  if (engine::Text* text = caption.Get()) text->text = reward.openPercent < FULL ? "NEW TOOL" : "UNLOCKED!";
  engine::Image* bar = fill.Get();
  if (!bar) return;
  _fillTween.Kill();
  // The bar is emptied at once because the tween begins only after FILL_DELAY; otherwise the old
  // fill would stay visible until then. An openPercent of 50 gives a target of 0.5.
  bar->fillAmount = 0.0f;
  _fillTween = engine::DoFillAmount(*bar, std::clamp(reward.openPercent / FULL, 0.0f, 1.0f), FILL_SECONDS)
                   .SetDelay(FILL_DELAY)
                   .SetEase(engine::EEase::OutCubic);
}

}  // namespace Orvanta::UI

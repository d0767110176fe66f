#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace Orvanta::UI {

class WinMenu;

// The win menu's word on the next tool: the first reward's tool with its unlock progress, the bar
// filling up to it as the menu comes in. At 100 percent the tool is unlocked (the hospital presents
// it). Hidden for a level without a tool reward.
//
// Its icons are children of `icons` named after the tools ("Scalpel"); the one of the reward shows.
class ToolUnlockProgress : public engine::Component {
 public:
  static constexpr float FILL_SECONDS = 0.8f;
  static constexpr float FILL_DELAY = 0.3f;

  engine::Ref<WinMenu> winMenu;
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::Text> caption;  // "NEW TOOL", "UNLOCKED!" once it is
  engine::Ref<engine::SceneObject> icons;

  // Takes its parts below "WinMenu/toolProgress" of the built win menu and the menu beside them.
  void Bind(engine::SceneObject& screenRoot);

  // The whole percent, "50%", never above "100%".
  static std::string Percent(float openPercent);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowReward(const LevelCompleteReward& reward);

  engine::TweenHandle _fillTween;
};

}  // namespace Orvanta::UI

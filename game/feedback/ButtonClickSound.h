#pragma once
#include <cstdint>

#include "engine/ui/Button.h"

namespace Orvanta {

// Every button's click sound: a click whose handlers asked the sound player for no cue of their
// own plays the ordinary button cue, SkipButton, so no button is silent and none sounds twice.
class ButtonClickSound : public engine::Button::IClickFeedback {
 public:
  static ButtonClickSound& Instance();

  std::uint64_t BeforeClick() override;
  void AfterClick(std::uint64_t mark) override;
};

}  // namespace Orvanta

#pragma once
#include <optional>
#include <string_view>

namespace app {

// How the bot plays: the plain way (no thanks, VIP through its rewarded button), watching the
// rewarded ads of the win menu, with random taps and drags between its real moves, the plain way
// with a finger on a touch screen instead of the mouse, or the plain way buying every upgrade it can
// afford in the hospital and taking every new tool offered.
enum class EAutoplayMode { Plain, Rewarded, Monkey, Touch, Hospital };

// "" is the plain way; "rewarded", "monkey", "touch" and "hospital" the others; anything else is nothing.
std::optional<EAutoplayMode> ParseAutoplayMode(std::string_view text);

}  // namespace app

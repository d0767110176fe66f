#pragma once
#include <optional>
#include <string_view>

namespace app {

// How the bot plays: the plain way (no thanks, VIP through its rewarded button), watching the
// rewarded ads of the win menu, with random taps and drags between its real moves, or the plain way
// with a finger on a touch screen instead of the mouse.
enum class EAutoplayMode { Plain, Rewarded, Monkey, Touch };

// "" is the plain way; "rewarded", "monkey" and "touch" the others; anything else is nothing.
std::optional<EAutoplayMode> ParseAutoplayMode(std::string_view text);

}  // namespace app

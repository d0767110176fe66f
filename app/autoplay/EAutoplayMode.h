#pragma once
#include <optional>
#include <string_view>

namespace app {

// How the bot plays: the plain way (no thanks, VIP through its rewarded button), watching the
// rewarded ads of the win menu, or with random taps and drags between its real moves.
enum class EAutoplayMode { Plain, Rewarded, Monkey };

// "" is the plain way; "rewarded" and "monkey" the others; anything else is nothing.
std::optional<EAutoplayMode> ParseAutoplayMode(std::string_view text);

}  // namespace app

#pragma once
#include <cstdint>

namespace Orvanta {

// The direction of one drag step of the primary pointer on the screen.
enum class EDirection : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace Orvanta

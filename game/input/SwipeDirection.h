#pragma once
#include <cstdint>

namespace TouchSystem {

// The direction of a swipe. Right and left come in the other order than in EDirection.
enum class SwipeDirection : std::int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

}  // namespace TouchSystem

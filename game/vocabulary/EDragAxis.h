#pragma once
#include <cstdint>

namespace Orvanta {

// The world axis along which a tool is dragged. One value is used at a time.
enum class EDragAxis : std::int32_t { None = 0, X = 1, Y = 2, Z = 4 };

}  // namespace Orvanta

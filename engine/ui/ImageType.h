#pragma once

namespace engine {

enum class EImageType { Simple, Sliced, Filled };

// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
// radial 0 bottom, 1 right, 2 top, 3 left.
enum class EFillMethod { Horizontal, Vertical, Radial360 };

}  // namespace engine

#pragma once

namespace engine {

// Where a banner sits on the screen.
enum class EBannerPosition { TopCenter, BottomCenter };

}  // namespace engine

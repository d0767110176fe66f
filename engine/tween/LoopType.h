#pragma once

namespace engine {

// How a looping tween starts its next loop.
enum class ELoopType {
  Restart,      // from the start again
  Yoyo,         // back and forth
  Incremental,  // from where the last loop ended, by the same change again
};

}  // namespace engine

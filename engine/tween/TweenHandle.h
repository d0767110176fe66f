#pragma once
#include "engine/tween/TweenControls.h"

namespace engine {

// A handle to any tween or sequence, for keeping: every other handle converts to it.
class TweenHandle : public TweenControls<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(Tween* tween) : TweenControls(tween) {}
  template <class Other>
  TweenHandle(const TweenControls<Other>& other) : TweenControls(other.Get()) {}
};

}  // namespace engine

#pragma once
#include "engine/tween/TweenControls.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// A handle to a tween of a value of type T; adds the settings that need the value type.
template <Tweenable T>
class ValueTweenHandle : public TweenControls<ValueTweenHandle<T>> {
 public:
  ValueTweenHandle() = default;
  explicit ValueTweenHandle(ValueTween<T>* tween) : TweenControls<ValueTweenHandle<T>>(tween) {}

  // The target jumps to `value` at once, and every loop starts from it.
  ValueTweenHandle From(const T& value) {
    if (ValueTween<T>* t = Typed()) t->From(value);
    return *this;
  }
  // The end is an offset from the start value.
  ValueTweenHandle SetRelative(bool relative = true) {
    if (ValueTween<T>* t = Typed()) t->SetRelative(relative);
    return *this;
  }

 private:
  ValueTween<T>* Typed() const {
    Tween* t = this->Get();
    return t && t->IsActive() ? static_cast<ValueTween<T>*>(t) : nullptr;
  }
};

}  // namespace engine

/*
 * Maps a tween's linear progress to eased progress with the curves of the tweeny library. Ease
 * answers for both ends itself and leaves what lies between to Curve, which picks a curve object
 * by enumerator and evaluates it through Run. No state is kept, so the result depends on the
 * arguments alone.
 */
#include "engine/tween/Ease.h"

#include <easing.h>

namespace engine {

namespace {

// Each tweeny easing is an object of its own type, so a template is needed to accept them all.
template <class Curve>
float Run(const Curve& curve, float t) {
  // Running from 0 to 1 makes the result the progress fraction itself, which callers scale to
  // their own range.
  return curve.run(t, 0.0f, 1.0f);
}

float Curve(EEase ease, float t) {
  using E = tweeny::easing;
  // There is no default case: an enumerator added without a case here ends at the linear return
  // below.
  switch (ease) {
    case EEase::Linear: return t;
    case EEase::InSine: return Run(E::sinusoidalIn, t);
    case EEase::OutSine: return Run(E::sinusoidalOut, t);
    case EEase::InOutSine: return Run(E::sinusoidalInOut, t);
    case EEase::InQuad: return Run(E::quadraticIn, t);
    case EEase::OutQuad: return Run(E::quadraticOut, t);
    case EEase::InOutQuad: return Run(E::quadraticInOut, t);
    case EEase::InCubic: return Run(E::cubicIn, t);
    case EEase::OutCubic: return Run(E::cubicOut, t);
    case EEase::InOutCubic: return Run(E::cubicInOut, t);
    case EEase::InQuart: return Run(E::quarticIn, t);
    case EEase::OutQuart: return Run(E::quarticOut, t);
    case EEase::InOutQuart: return Run(E::quarticInOut, t);
    case EEase::InQuint: return Run(E::quinticIn, t);
    case EEase::OutQuint: return Run(E::quinticOut, t);
    case EEase::InOutQuint: return Run(E::quinticInOut, t);
    case EEase::InExpo: return Run(E::exponentialIn, t);
    case EEase::OutExpo: return Run(E::exponentialOut, t);
    case EEase::InOutExpo: return Run(E::exponentialInOut, t);
    case EEase::InCirc: return Run(E::circularIn, t);
    case EEase::OutCirc: return Run(E::circularOut, t);
    case EEase::InOutCirc: return Run(E::circularInOut, t);
    case EEase::InBack: return Run(E::backIn, t);
    case EEase::OutBack: return Run(E::backOut, t);
    case EEase::InOutBack: return Run(E::backInOut, t);
    case EEase::InElastic: return Run(E::elasticIn, t);
    case EEase::OutElastic: return Run(E::elasticOut, t);
    case EEase::InOutElastic: return Run(E::elasticInOut, t);
    case EEase::InBounce: return Run(E::bounceIn, t);
    case EEase::OutBounce: return Run(E::bounceOut, t);
    case EEase::InOutBounce: return Run(E::bounceInOut, t);
  }
  return t;
}

}  // namespace

// Sequence::LocalTime passes a quotient of two floats; one that rounds to slightly above 1 still
// gives exactly 1.
float Ease(EEase ease, float t) {
  // The exponential curves miss their ends by about 0.001: pin both so a tween lands exactly.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

}  // namespace engine

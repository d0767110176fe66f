#pragma once

namespace engine {

// Easing curves: how a tween's progress (0..1 of its time) maps to progress of its value.
enum class EEase {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress at `t`: exactly 0 at t <= 0 and 1 at t >= 1; back and elastic overshoot in between.
float Ease(EEase ease, float t);

}  // namespace engine

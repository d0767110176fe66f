#pragma once
#include <string>

namespace engine {

enum class EAnimatorParameterKind { Float, Int, Bool, Trigger };

// A parameter declared by a controller, with its starting value (bools and triggers: 0 or 1).
struct AnimatorParameter {
  std::string name;
  EAnimatorParameterKind kind = EAnimatorParameterKind::Float;
  float defaultValue = 0.0f;
};

// One call that wrote a parameter, as an animator journals it (ResetTrigger writes 0).
struct AnimatorParameterWrite {
  EAnimatorParameterKind kind = EAnimatorParameterKind::Float;
  std::string name;
  float value = 0.0f;
  bool operator==(const AnimatorParameterWrite&) const = default;
};

}  // namespace engine

#pragma once
#include "engine/math/Math.h"
#include "engine/ui/TransitionMode.h"

namespace engine {

// A full-screen transition to draw at this point of the user interface.
struct UiTransition {
  ETransitionMode mode = ETransitionMode::Fade;
  float factor = 0.0f;  // 0 clear .. 1 covered
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

// A state of an animator controller. With a time parameter, the clip is not played: it is sampled
// at that float parameter's value as normalised time (0 = start, 1 = end).
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: the state writes nothing
  float speed = 1.0f;
  std::string timeParameter;
};

}  // namespace engine

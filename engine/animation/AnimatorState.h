#pragma once
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

// A state of an animator controller. With a time parameter, the clip is not played: it is sampled
// at that float parameter's value as normalised time (0 = start, 1 = end). With a speed parameter,
// that float parameter multiplies `speed` every frame. With a mirror parameter, while that bool
// parameter is set the clip's poses are mirrored left to right: positions across x, rotations about
// y and z turned the other way.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: the state writes nothing
  float speed = 1.0f;
  std::string timeParameter;
  std::string speedParameter;
  std::string mirrorParameter;
};

}  // namespace engine

#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimatedProperty.h"
#include "engine/math/Math.h"

namespace engine {

struct AnimationKey {
  float time = 0.0f;
  Vec4 value{0.0f};
};

// Keys of one property of one object below the animated root: linear between keys, a step for the
// active flag, held flat before the first key and after the last.
struct AnimationTrack {
  std::string path;  // child path below the animated object, "Eyes/Left"; empty: the object itself
  EAnimatedProperty property = EAnimatedProperty::LocalPosition;
  std::string name;                // the blend shape or material value, for those properties
  std::vector<AnimationKey> keys;  // in time order

  Vec4 Sample(float time) const;
};

}  // namespace engine

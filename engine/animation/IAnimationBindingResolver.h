#pragma once
#include <functional>
#include <string>

#include "engine/animation/AnimatedProperty.h"
#include "engine/math/Math.h"

namespace engine {

class Component;

// Writes one animated value (see EAnimatedProperty for how a Vec4 carries it).
using AnimationSetter = std::function<void(const Vec4& value)>;

// Turns "blend shape X" or "material value X" of a component into a setter. Render components
// provide one through AnimationBindingRegistry.
class IAnimationBindingResolver {
 public:
  virtual ~IAnimationBindingResolver() = default;
  // An empty setter when the component is not of this resolver's kind or has no such value.
  virtual AnimationSetter Resolve(Component& component, EAnimatedProperty property, const std::string& name) const = 0;
};

}  // namespace engine

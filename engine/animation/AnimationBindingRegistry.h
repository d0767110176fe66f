#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/IAnimationBindingResolver.h"
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// Process-wide list of resolvers for the properties an animation cannot set by itself (blend-shape
// weights, material values). A component type registers once, e.g. from its own .cpp:
//   AnimationBindingRegistry::Add<SkinnedMeshRenderer>([](SkinnedMeshRenderer& r, EAnimatedProperty p,
//                                                         const std::string& name) -> AnimationSetter {...});
class AnimationBindingRegistry {
 public:
  using Id = int;

  static Id Add(std::shared_ptr<const IAnimationBindingResolver> resolver);
  template <class T>
  static Id Add(std::function<AnimationSetter(T&, EAnimatedProperty, const std::string&)> resolve);
  static void Remove(Id id);

  // The first setter offered for `target`, asking its components in order and, for each, the
  // resolvers in the order added. The setter does nothing once its component is destroyed.
  static AnimationSetter Resolve(SceneObject& target, EAnimatedProperty property, const std::string& name);

 private:
  template <class T>
  class TypedResolver;
};

template <class T>
class AnimationBindingRegistry::TypedResolver : public IAnimationBindingResolver {
 public:
  explicit TypedResolver(std::function<AnimationSetter(T&, EAnimatedProperty, const std::string&)> resolve)
      : resolve_(std::move(resolve)) {}
  AnimationSetter Resolve(Component& component, EAnimatedProperty property, const std::string& name) const override {
    T* typed = dynamic_cast<T*>(&component);
    return typed ? resolve_(*typed, property, name) : AnimationSetter();
  }

 private:
  std::function<AnimationSetter(T&, EAnimatedProperty, const std::string&)> resolve_;
};

template <class T>
AnimationBindingRegistry::Id AnimationBindingRegistry::Add(
    std::function<AnimationSetter(T&, EAnimatedProperty, const std::string&)> resolve) {
  return Add(std::make_shared<TypedResolver<T>>(std::move(resolve)));
}

}  // namespace engine

#pragma once
#include <memory>
#include <type_traits>

namespace engine {

// What a tween drives: an identity for KillTweensOf, and the liveness token of whatever owns it.
// Anything with an address can be a target; a tween of a target with a token that expires is
// dropped. Build one from the object itself (transforms, components, anything Tracked), or from
// a plain object and the tracked owner that keeps it alive (a material and its renderer).
class TweenTarget {
 public:
  TweenTarget() = default;

  template <class T>
  requires(!std::is_same_v<std::remove_cv_t<T>, TweenTarget>) TweenTarget(T& object) : TweenTarget(object, object) {}

  template <class T>
  requires(!std::is_void_v<T>) TweenTarget(T* object) {
    if (object) *this = TweenTarget(*object);
  }

  template <class T, class Owner>
  TweenTarget(T& object, const Owner& owner) : id_(Identity(object)) {
    if constexpr (requires { owner.LivenessToken(); }) {
      alive_ = owner.LivenessToken();
      tracked_ = true;
    }
  }

  const void* Id() const { return id_; }
  bool Alive() const { return !tracked_ || !alive_.expired(); }

 private:
  template <class T>
  static const void* Identity(T& object) {
    // The most derived object, so a component is the same target whatever base it is seen through.
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(&object);
    else return &object;
  }

  const void* id_ = nullptr;
  std::weak_ptr<char> alive_;
  bool tracked_ = false;
};

}  // namespace engine

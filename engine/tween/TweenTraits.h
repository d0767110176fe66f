#pragma once
#include <concepts>

#include "engine/math/Math.h"

namespace engine {

// The arithmetic a tween needs from a value type: the change from one value to another, and a
// value moved from a start by an amount (0..1 and beyond) of a change.
template <class T>
struct TweenTraits {};

template <class T>
requires std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Vec4>
struct TweenTraits<T> {
  static T Delta(const T& from, const T& to) { return to - from; }
  static T Advance(const T& from, const T& delta, float amount) { return from + delta * amount; }
};

template <>
struct TweenTraits<Quat> {
  // The shorter of the two arcs; Advance keeps the orientation of a change given as is.
  static Quat Delta(const Quat& from, const Quat& to) {
    const Quat d = glm::inverse(from) * to;
    return d.w < 0.0f ? -d : d;
  }
  static Quat Advance(const Quat& from, const Quat& delta, float amount) {
    return glm::normalize(from * glm::mix(Quat(1.0f, 0.0f, 0.0f, 0.0f), delta, amount));
  }
};

template <class T>
concept Tweenable = requires(const T& a, const T& b, float s) {
  { TweenTraits<T>::Delta(a, b) } -> std::same_as<T>;
  { TweenTraits<T>::Advance(a, b, s) } -> std::same_as<T>;
};

}  // namespace engine

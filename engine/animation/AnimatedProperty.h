#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// What an animation track writes. Values travel as Vec4: vectors in xyz, colours in xyzw,
// single numbers (and the active flag, 0 or 1) in x.
enum class EAnimatedProperty {
  LocalPosition,
  LocalRotation,
  LocalScale,
  BlendShape,
  MaterialFloat,
  MaterialColor,
  Active
};

struct AnimatedPropertyInfo {
  EAnimatedProperty property;
  std::string_view contentName;  // the name used in clip files
  int components;                // numbers in a key's value (a colour may give 3 or 4)
  bool named;                    // needs the blend shape's or material value's name
  bool stepped;                  // holds each key's value until the next key

  static const AnimatedPropertyInfo& Of(EAnimatedProperty property);
};

inline constexpr std::array<AnimatedPropertyInfo, 7> ANIMATED_PROPERTIES = {{
    {EAnimatedProperty::LocalPosition, "localPosition", 3, false, false},
    {EAnimatedProperty::LocalRotation, "localRotation", 3, false, false},  // Euler degrees
    {EAnimatedProperty::LocalScale, "localScale", 3, false, false},
    {EAnimatedProperty::BlendShape, "blendShape", 1, true, false},  // weight 0..100
    {EAnimatedProperty::MaterialFloat, "materialFloat", 1, true, false},
    {EAnimatedProperty::MaterialColor, "materialColor", 4, true, false},
    {EAnimatedProperty::Active, "active", 1, false, true},
}};

// The table is indexed by the enum.
static_assert([] {
  for (size_t i = 0; i < ANIMATED_PROPERTIES.size(); ++i)
    if (static_cast<size_t>(ANIMATED_PROPERTIES[i].property) != i) return false;
  return true;
}());

inline const AnimatedPropertyInfo& AnimatedPropertyInfo::Of(EAnimatedProperty property) {
  return ANIMATED_PROPERTIES[static_cast<size_t>(property)];
}

}  // namespace engine

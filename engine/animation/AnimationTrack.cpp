/*
 * Finds the keys around a time and blends between them.
 */
#include "engine/animation/AnimationTrack.h"

#include <algorithm>

namespace engine {

Vec4 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return Vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The early returns guarantee a key on both sides. Keys (1, 10) and (3, 20) at time 1.5 give
  // 12.5.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
  const AnimationKey& a = *(next - 1);
  const AnimationKey& b = *next;
  if (AnimatedPropertyInfo::Of(property).stepped) return a.value;
  const float span = b.time - a.time;
  return span > 0.0f ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

}  // namespace engine

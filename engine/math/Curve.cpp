#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

bool TimeLess(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Slope(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

// Keys authored without tangents get Catmull-Rom slopes (from the previous key to the next), and
// the end keys the slope towards their one neighbour rather than a flat one: two keys make a
// straight line, and a curve never eases in or out unless its author says so.
float SmoothTangent(const std::vector<Keyframe>& keys, size_t i) {
  if (keys.size() < 2) return 0.0f;
  if (i == 0) return Slope(keys[0], keys[1]);
  if (i + 1 == keys.size()) return Slope(keys[i - 1], keys[i]);
  return Slope(keys[i - 1], keys[i + 1]);
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
  std::stable_sort(keys.begin(), keys.end(), TimeLess);
}

void Curve::AddKey(const Keyframe& key) { keys.insert(std::upper_bound(keys.begin(), keys.end(), key, TimeLess), key); }

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (std::isnan(t) || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;

  // a.time <= t < b.time, so the segment has a length.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

Curve Curve::FromAuthored(std::vector<AuthoredKey> authored) {
  std::stable_sort(authored.begin(), authored.end(),
                   [](const AuthoredKey& a, const AuthoredKey& b) { return a.key.time < b.key.time; });
  std::vector<Keyframe> keys;
  keys.reserve(authored.size());
  for (const AuthoredKey& a : authored) keys.push_back(a.key);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!authored[i].hasTangents) keys[i].inTangent = keys[i].outTangent = SmoothTangent(keys, i);
  }
  Curve curve;
  curve.keys = std::move(keys);
  return curve;
}

}  // namespace engine

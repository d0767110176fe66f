#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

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

struct AuthoredKey {
  Keyframe key;
  bool hasIn = false;
  bool hasOut = false;
};

float Number(const nlohmann::json& json, size_t index, const char* what) {
  if (!json.is_number()) {
    throw std::invalid_argument("key " + std::to_string(index) + ": " + what + " must be a number");
  }
  return json.get<float>();
}

AuthoredKey ReadKey(const nlohmann::json& json, size_t index) {
  AuthoredKey authored;
  Keyframe& key = authored.key;
  if (json.is_array() && (json.size() == 2 || json.size() == 4)) {
    key.time = Number(json[0], index, "time");
    key.value = Number(json[1], index, "value");
    if (json.size() == 4) {
      key.inTangent = Number(json[2], index, "in tangent");
      key.outTangent = Number(json[3], index, "out tangent");
      authored.hasIn = authored.hasOut = true;
    }
    return authored;
  }
  if (!json.is_object() || !json.contains("t") || !json.contains("v")) {
    throw std::invalid_argument("key " + std::to_string(index) +
                                ": expected [time, value], [time, value, in, out] or {\"t\", \"v\"}");
  }
  key.time = Number(json["t"], index, "t");
  key.value = Number(json["v"], index, "v");
  authored.hasIn = json.contains("in");
  authored.hasOut = json.contains("out");
  if (authored.hasIn) key.inTangent = Number(json["in"], index, "in");
  if (authored.hasOut) key.outTangent = Number(json["out"], index, "out");
  // One tangent given: the curve passes through the key smoothly.
  if (authored.hasIn && !authored.hasOut) key.outTangent = key.inTangent;
  if (authored.hasOut && !authored.hasIn) key.inTangent = key.outTangent;
  return authored;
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

Curve Curve::FromJson(const nlohmann::json& json) {
  if (!json.is_array() || json.empty()) throw std::invalid_argument("expected an array of keys");
  std::vector<AuthoredKey> authored;
  authored.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) authored.push_back(ReadKey(json[i], i));
  std::stable_sort(authored.begin(), authored.end(),
                   [](const AuthoredKey& a, const AuthoredKey& b) { return a.key.time < b.key.time; });

  std::vector<Keyframe> keys;
  keys.reserve(authored.size());
  for (const AuthoredKey& a : authored) keys.push_back(a.key);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!authored[i].hasIn && !authored[i].hasOut) keys[i].inTangent = keys[i].outTangent = SmoothTangent(keys, i);
  }
  Curve curve;
  curve.keys = std::move(keys);
  return curve;
}

}  // namespace engine

#pragma once
#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time). An infinite tangent holds the value flat until
// the next key (a step).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A key as content gives it: one given without tangents gets a smooth one from its neighbours.
struct AuthoredKey {
  Keyframe key;
  bool hasTangents = false;
};

// A keyframed float curve: cubic Hermite between keys, constant before the first key and after the
// last. An empty curve evaluates to 0.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);  // sorted by time; keys at equal times keep their order

  float Evaluate(float t) const;
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return keys; }
  bool Empty() const { return keys.empty(); }
  float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  // Sorted by time; keys at equal times keep their order.
  static Curve FromAuthored(std::vector<AuthoredKey> keys);

 private:
  std::vector<Keyframe> keys;
};

}  // namespace engine

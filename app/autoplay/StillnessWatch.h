#pragma once
#include "engine/math/Math.h"

namespace app {

// How long something has stood still, from where it is seen frame by frame: a tool that has
// ended its glide, a camera that has ended its blend.
class StillnessWatch {
 public:
  static constexpr float TOLERANCE = 1e-4f;  // world units

  // Returns the seconds since `a` or `b` last moved.
  float Update(engine::Vec3 a, engine::Vec3 b, float now);
  float Update(engine::Vec3 a, float now) { return Update(a, engine::Vec3(0.0f), now); }
  void Reset() { seen_ = false; }

 private:
  engine::Vec3 a_{0.0f};
  engine::Vec3 b_{0.0f};
  float since_ = 0.0f;
  bool seen_ = false;
};

}  // namespace app

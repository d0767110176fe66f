/*
 * Compares with the place where the last movement was noted, not with the previous frame, so a
 * slow creep adds up until it passes the tolerance and restarts the time.
 */
#include "app/autoplay/StillnessWatch.h"

namespace app {

float StillnessWatch::Update(engine::Vec3 a, engine::Vec3 b, float now) {
  if (!seen_ || glm::length(a - a_) > TOLERANCE || glm::length(b - b_) > TOLERANCE) {
    a_ = a;
    b_ = b;
    since_ = now;
    seen_ = true;
  }
  return now - since_;
}

}  // namespace app

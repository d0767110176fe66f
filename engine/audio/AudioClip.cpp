/*
 * Gives a clip's length from its sample count and rate.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

double AudioClip::Length() const {
  if (sampleRate <= 0) return 0.0;
  return static_cast<double>(samples.size()) / sampleRate;
}

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono float samples in -1..1. Clips are immutable once built and shared between voices.
struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  std::vector<float> samples;

  double Length() const;  // seconds
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

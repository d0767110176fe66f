#pragma once
#include <cstdint>

namespace engine {

// Names one voice of an AudioMixer. A handle whose voice was destroyed or recycled goes stale:
// the mixer ignores it and reports it as not playing.
struct AudioVoiceHandle {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;

  bool IsNull() const { return index == UINT32_MAX; }
  bool operator==(const AudioVoiceHandle&) const = default;
};

}  // namespace engine

#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

// Builds a clip from a JSON description of layered oscillators (the format is described in
// assets/sounds/README.md). The same description always gives the same samples. A description that
// does not fit throws std::runtime_error starting with the path of the offending field, for
// example "layers[1].envelope.attack: must be at least 0 (got -0.1)".
class SoundSynth {
 public:
  static AudioClipPtr Synthesize(const nlohmann::json& description, const std::string& name);
};

}  // namespace engine

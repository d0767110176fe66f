#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/resources/JsonReader.h"

namespace engine {

// Builds a clip from a JSON description of layered oscillators (the format is described in
// assets/sounds/README.md). The same description always gives the same samples. A description that
// does not fit throws ContentError naming the file and the field, for example
// "sounds/cues/Pop.json: field 'layers[1].envelope.attack': expected a number from 0 to 20".
class SoundSynth {
 public:
  static AudioClipPtr Synthesize(const JsonReader& description, const std::string& name);
  // Reads the description as Synthesize does, with the same faults, without making a sample.
  static void Check(const JsonReader& description);
};

}  // namespace engine
